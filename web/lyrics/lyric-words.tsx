// A word-timed line drawn word by word: each word fills from the primary colour up to its `--p`
// (written by the word painter), with no spacing added between words (their texts carry it).
import type { LyricsWord } from "../ipc/generated/wire-types";

export function LyricWords({ words }: { words: readonly LyricsWord[] }) {
  return (
    <>
      {words.map((word, index) => (
        <span key={index} data-zuno-part="word" className="lyric-word">
          {word.text}
        </span>
      ))}
    </>
  );
}
