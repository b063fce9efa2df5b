// The word fill of word-timed lyrics: a per-frame painter that writes each active word's sung
// share into its `--p` CSS variable, only when the text changes. The word elements are cached
// between frames and looked up again only when the first cached one has left the document, or,
// with none cached, at most every 250 ms (and once whenever another line becomes active, so a
// paused view paints the line it has just drawn).
import { useCallback, useRef, type RefObject } from "react";

import type { LyricsLine } from "../ipc/generated/wire-types";
import { lineEndMs, progressText, wordProgress } from "./lyric-times";
import type { LyricsFrameCallback } from "./use-active-lyric-line";
import { wordLookupGapMs } from "./word-lookup";

const activeWords = '[data-state="active"] [data-zuno-part="word"]';

interface WordCache {
  index: number;
  elements: HTMLElement[];
  written: string[];
  lookedUpAt: number;
}

/** Finds the active line's word elements again when the cache calls for it. */
function refreshCache(cache: WordCache, container: HTMLElement, index: number, now: number): void {
  const first = cache.elements[0];
  const fresh = first ? first.isConnected : now - cache.lookedUpAt < wordLookupGapMs;
  if (fresh && index === cache.index) return;
  cache.index = index;
  cache.elements = Array.from(container.querySelectorAll<HTMLElement>(activeWords));
  cache.written = [];
  cache.lookedUpAt = now;
}

export function useWordProgress(
  container: RefObject<HTMLElement | null>,
  lines: readonly LyricsLine[],
  times: readonly number[],
  wordTimed: boolean,
): LyricsFrameCallback | undefined {
  const cache = useRef<WordCache>({ index: -1, elements: [], written: [], lookedUpAt: Number.NEGATIVE_INFINITY });
  const paint = useCallback<LyricsFrameCallback>(
    (positionMs, index) => {
      const root = container.current;
      const words = lines[index]?.words;
      if (!root || !words || words.length === 0) return;
      const state = cache.current;
      refreshCache(state, root, index, performance.now());
      const progress = wordProgress(words, lineEndMs(lines, times, index), positionMs);
      state.elements.forEach((element, i) => {
        const text = progressText(progress[i] ?? 0);
        if (state.written[i] === text) return;
        state.written[i] = text;
        element.style.setProperty("--p", text);
      });
    },
    [container, lines, times],
  );
  return wordTimed ? paint : undefined;
}
