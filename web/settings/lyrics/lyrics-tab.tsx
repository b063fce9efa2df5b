// The Lyrics tab: the global lyrics timing and the lyrics search index.
import { LyricsSection } from "./lyrics-section";

export function LyricsTab() {
  return <LyricsSection />;
}
