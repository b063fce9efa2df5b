// The timing rules of the lyrics views, free of React and the DOM: line times made
// non-decreasing, the active line by binary search, the effective offset, the word fill, the
// offset's steps and text, and when the page asks the core to look lyrics up online.
import { formatNumber } from "../i18n/format-number";
import type { Language } from "../i18n/languages";
import type { LyricsKind, LyricsLine, LyricsSettings, LyricsSource, OnlineSettings } from "../ipc/generated/wire-types";

export const maxOffsetMs = 30_000;
/** How long a word fills when neither the next word nor the line's end says. */
export const lastWordFillMs = 1000;

export const clampOffset = (ms: number) => Math.min(maxOffsetMs, Math.max(-maxOffsetMs, Math.round(ms)));

/** The song's own offset plus the global one, rounded and clamped. */
export const effectiveOffset = (songMs: number, globalMs: number) => clampOffset(songMs + globalMs);

/**
 * Each line's start: the largest `startMs` seen so far (a line without one takes the previous
 * line's time; before any, 0), so lines whose times go backwards keep the order they are drawn in.
 */
export function lineTimes(lines: readonly Pick<LyricsLine, "startMs">[]): number[] {
  const times: number[] = [];
  let latest = 0;
  for (const line of lines) {
    if (line.startMs !== undefined && line.startMs > latest) latest = line.startMs;
    times.push(latest);
  }
  return times;
}

/** The last line whose time is at most `positionMs`; -1 before the first line. */
export function activeLineIndex(times: readonly number[], positionMs: number): number {
  let low = 0;
  let high = times.length - 1;
  let found = -1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (times[middle]! <= positionMs) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

/**
 * How long from lookup position `positionMs` until the next line's time, while the position runs
 * on; undefined on the last line, or when the next line lies past where the position stops (the
 * song's end plus the offset, for a known duration).
 */
export function untilNextLineMs(times: readonly number[], positionMs: number, durationMs: number, offsetMs: number): number | undefined {
  const due = times[activeLineIndex(times, positionMs) + 1];
  if (due === undefined || (durationMs > 0 && due > durationMs + offsetMs)) return undefined;
  return due - positionMs;
}

/** Where a press on a line seeks: its time minus the effective offset, never below 0. */
export const seekTargetMs = (lineTimeMs: number, offsetMs: number) => Math.max(0, lineTimeMs - offsetMs);

/** A line's end: its own `endMs`, else the next line's time (undefined for the last line). */
export const lineEndMs = (lines: readonly Pick<LyricsLine, "endMs">[], times: readonly number[], index: number): number | undefined =>
  lines[index]?.endMs ?? times[index + 1];

/**
 * Where each word of a line fills: from its start over its span. A word ends where the next
 * starts, the last one at the line's end, or `lastWordFillMs` after its start when neither is known.
 */
export function wordSpans(words: readonly { startMs: number }[], lineEnd: number | undefined): { startMs: number; spanMs: number }[] {
  return words.map((word, index) => {
    const end = words[index + 1]?.startMs ?? lineEnd ?? word.startMs + lastWordFillMs;
    return { startMs: word.startMs, spanMs: Math.max(1, end - word.startMs) };
  });
}

/** The sung share (0 to 1) of each word of a line at `positionMs`, by `wordSpans`. */
export function wordProgress(words: readonly { startMs: number }[], lineEnd: number | undefined, positionMs: number): number[] {
  return wordSpans(words, lineEnd).map(({ startMs, spanMs }) => Math.min(1, Math.max(0, (positionMs - startMs) / spanMs)));
}

/** A progress as the `--p` value writes it: a percentage with one decimal. */
export const progressText = (progress: number) => `${(Math.round(progress * 1000) / 10).toFixed(1)}%`;

/** The song offset after "sooner" (+1) or "later" (-1): 100 ms a step, 500 ms with Shift, clamped. */
export const steppedOffset = (offsetMs: number, direction: 1 | -1, big: boolean) => clampOffset(offsetMs + direction * (big ? 500 : 100));

/** The offset as signed seconds with the narrow unit: one decimal on whole tenths, else two. */
export function formatOffset(offsetMs: number, language?: Language): string {
  const digits = offsetMs % 100 === 0 ? 1 : 2;
  return formatNumber(
    offsetMs / 1000,
    { style: "unit", unit: "second", unitDisplay: "narrow", signDisplay: "exceptZero", minimumFractionDigits: digits, maximumFractionDigits: digits },
    language,
  );
}

export const fontSizes = ["small", "medium", "large", "extraLarge"] as const satisfies readonly LyricsSettings["fontSize"][];
export type LyricsFontSize = (typeof fontSizes)[number];

/** The next font size one step smaller (-1) or larger (+1); the same at the ends. */
export function steppedFontSize(size: LyricsFontSize, direction: 1 | -1): LyricsFontSize {
  const index = fontSizes.indexOf(size) + direction;
  return fontSizes[Math.min(fontSizes.length - 1, Math.max(0, index))]!;
}

/** The lyrics preferences with the defaults for missing keys. */
export function lyricsPreferences(group: Partial<LyricsSettings> | undefined): Pick<LyricsSettings, "globalOffsetMs" | "fontSize" | "alignment"> {
  return {
    globalOffsetMs: group?.globalOffsetMs ?? 0,
    fontSize: group?.fontSize ?? "medium",
    alignment: group?.alignment ?? "left",
  };
}

/** Online lyrics are allowed while both the master switch and the lyrics switch are on. */
export const onlineLyricsAllowed = (online: Partial<OnlineSettings> | undefined) => online?.enabled === true && online.lyrics === true;

export const isSyncedKind = (kind: LyricsKind | undefined) => kind === "synced" || kind === "word";

/**
 * Whether the page asks the core to look the track's lyrics up: online lyrics allowed, the
 * lyrics read, neither timed nor from the user or online.
 */
export function wantsOnlineLookup(allowed: boolean, read: { kind: LyricsKind; source: LyricsSource | null } | undefined): boolean {
  if (!allowed || read === undefined) return false;
  if (isSyncedKind(read.kind)) return false;
  return read.source !== "user" && read.source !== "online";
}

/** What the ticker shows: a no-break space before the first line, "♪" for a blank line, else the text. */
export function tickerText(lines: readonly Pick<LyricsLine, "text">[], index: number): string {
  if (index < 0) return "\u00a0";
  const text = lines[index]?.text.trim() ?? "";
  return text === "" ? "♪" : text;
}
