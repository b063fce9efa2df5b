// A word-timed line drawn word by word. Each word is its text in the muted colour with a filled
// copy over it in the primary colour, clipped to the word's sung share: `--p` (written by the word
// painter), or while playing the painter's clip animation, which the compositor runs. The copy is
// generated content of an empty, hidden element, so the line's text and its name hold each word
// once. The spacing around a word (its text carries it) stays outside it.
import { Fragment } from "react";

import type { LyricsWord } from "../ipc/generated/wire-types";

/** A word's text split into the spacing before it, its letters, and the spacing after it. */
export function splitWordSpacing(text: string): { before: string; core: string; after: string } {
  const core = text.trim();
  if (core === "") return { before: text, core: "", after: "" };
  const start = text.indexOf(core);
  return { before: text.slice(0, start), core, after: text.slice(start + core.length) };
}

export function LyricWords({ words }: { words: readonly LyricsWord[] }) {
  return (
    <>
      {words.map((word, index) => {
        const { before, core, after } = splitWordSpacing(word.text);
        return (
          <Fragment key={index}>
            {before}
            <span data-zuno-part="word" className="lyric-word">
              {core}
              <span aria-hidden="true" className="lyric-word-fill" data-text={core} />
            </span>
            {after}
          </Fragment>
        );
      })}
    </>
  );
}
