// The word fill of word-timed lyrics: a per-frame painter that writes each active word's sung
// share into its `--p` CSS variable, only when the text changes and no running fill draws it. The word elements are cached
// between frames and looked up again only when the first cached one has left the document, or,
// with none cached, at most every 250 ms (and once whenever another line becomes active, so a
// paused view paints the line it has just drawn).
// While the song plays, the fills themselves are drawn by compositor animations of each word's
// clip, started from the same timing once per line (and again after a jump in the position): the
// drawn fill then needs no work of the page per frame. Paused, the fills follow `--p`.
import { useCallback, useEffect, useRef, type RefObject } from "react";

import type { LyricsLine } from "../ipc/generated/wire-types";
import { lineEndMs, progressText, wordProgress, wordSpans } from "./lyric-times";
import type { LyricsFrameCallback } from "./use-active-lyric-line";
import { wordLookupGapMs } from "./word-lookup";

const activeWords = '[data-state="active"] [data-zuno-part="word"]';
const fillPart = ".lyric-word-fill";
/** How far the position may drift from the running fills before they are started again. */
const resyncGapMs = 40;
const clipFrames: Keyframe[] = [{ clipPath: "inset(0 100% 0 0)" }, { clipPath: "inset(0 0% 0 0)" }];

interface WordCache {
  index: number;
  elements: HTMLElement[];
  written: string[];
  lookedUpAt: number;
}

interface RunningFills {
  elements: HTMLElement[];
  /** The page time at which the lookup position was 0, for the fills as started. */
  originMs: number;
  animations: Animation[];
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

function stopFills(running: RunningFills | null): null {
  running?.animations.forEach((animation) => animation.cancel());
  return null;
}

/** Starts each word's fill as a clip animation at its start and over its span, on the page clock. */
function startFills(elements: HTMLElement[], spans: ReturnType<typeof wordSpans>, positionMs: number, originMs: number): RunningFills {
  const animations: Animation[] = [];
  elements.forEach((element, i) => {
    const fill = element.querySelector<HTMLElement>(fillPart);
    const span = spans[i];
    if (!fill || !span || typeof fill.animate !== "function") return;
    animations.push(fill.animate(clipFrames, { delay: span.startMs - positionMs, duration: span.spanMs, fill: "both", easing: "linear" }));
  });
  return { elements, originMs, animations };
}

export function useWordProgress(
  container: RefObject<HTMLElement | null>,
  lines: readonly LyricsLine[],
  times: readonly number[],
  wordTimed: boolean,
): LyricsFrameCallback | undefined {
  const cache = useRef<WordCache>({ index: -1, elements: [], written: [], lookedUpAt: Number.NEGATIVE_INFINITY });
  const fills = useRef<RunningFills | null>(null);
  useEffect(() => () => void (fills.current = stopFills(fills.current)), []);
  const paint = useCallback<LyricsFrameCallback>(
    (positionMs, index, running) => {
      const root = container.current;
      const words = lines[index]?.words;
      if (!root || !words || words.length === 0) {
        fills.current = stopFills(fills.current);
        return;
      }
      const state = cache.current;
      const now = performance.now();
      refreshCache(state, root, index, now);
      const end = lineEndMs(lines, times, index);
      if (running) {
        const held = fills.current;
        const originMs = now - positionMs;
        if (!held || held.elements !== state.elements || Math.abs(held.originMs - originMs) > resyncGapMs) {
          stopFills(held);
          fills.current = startFills(state.elements, wordSpans(words, end), positionMs, originMs);
        }
        // Every word's fill runs on the compositor: `--p` is not drawn, so it is left until the
        // song stops (a style change per frame would cost more than the lyrics' whole loop).
        if (fills.current && fills.current.animations.length === state.elements.length) return;
      }
      const progress = wordProgress(words, end, positionMs);
      state.elements.forEach((element, i) => {
        const text = progressText(progress[i] ?? 0);
        if (state.written[i] === text) return;
        state.written[i] = text;
        element.style.setProperty("--p", text);
      });
      if (!running) fills.current = stopFills(fills.current);
    },
    [container, lines, times],
  );
  return wordTimed ? paint : undefined;
}
