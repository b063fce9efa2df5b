// The lyrics editor's working copy, as plain functions: the rows of the text, their times on a
// 10 ms grid, what can be saved, the dirty check against the opened state, and the m:ss.cc form.
import type { TrackLyrics, UserLyricsLine } from "../ipc/generated/wire-types";
import { isSyncedKind, lineTimes } from "./lyric-times";

export type LyricTime = number | null;
export type SyncStatus = "empty" | "plain" | "synced" | "partial";

export interface EditorState {
  text: string;
  /** One entry per row of the text. */
  times: readonly LyricTime[];
}

const lineBreak = /\r\n|\r|\n/;

/** The text's lines, each trimmed, empty ones kept (stanza breaks). */
const rawLines = (text: string) => text.split(lineBreak).map((line) => line.trim());

/** The rows to time: the trimmed lines, empty ones dropped. */
export const rowsOf = (text: string): string[] => rawLines(text).filter((line) => line !== "");

/** A time on the 10 ms grid, never below 0. */
export const onGrid = (ms: number) => Math.max(0, Math.round(ms / 10) * 10);

/** A time moved by `deltaMs`, on the grid. */
export const nudgedTime = (ms: number, deltaMs: number) => onGrid(ms + deltaMs);

/** The nudge step of `[` and `]` and the Earlier and Later buttons. */
export const nudgeStep = (direction: 1 | -1, big: boolean) => direction * (big ? 500 : 100);

export function syncStatus(times: readonly LyricTime[]): SyncStatus {
  if (times.length === 0) return "empty";
  const timed = timedCount(times);
  if (timed === 0) return "plain";
  return timed === times.length ? "synced" : "partial";
}

export const timedCount = (times: readonly LyricTime[]) => times.filter((time) => time !== null).length;

/** The records to save, or null when the state cannot be saved (no rows, or partly timed). */
export function savePayload({ text, times }: EditorState): UserLyricsLine[] | null {
  const rows = rowsOf(text);
  if (rows.length !== times.length) return null;
  const status = syncStatus(times);
  if (status === "plain") return rawLines(text).map((line) => ({ startMs: null, text: line }));
  if (status === "synced") return rows.map((row, index) => ({ startMs: times[index]!, text: row }));
  return null;
}

/** The working copy made from the stored lyrics when the editor opens. */
export function initialEditorState(stored: TrackLyrics | undefined): EditorState {
  const lines = stored?.lyrics.lines ?? [];
  const timed = isSyncedKind(stored?.lyrics.kind);
  return {
    text: lines.map((line) => line.text).join("\n"),
    times: lines.filter((line) => line.text.trim() !== "").map((line) => (timed ? (line.startMs ?? null) : null)),
  };
}

/** The times after a text edit: a row keeps its time only when the row at its index has the same text. */
export function keptTimes(before: string, times: readonly LyricTime[], after: string): LyricTime[] {
  const old = rowsOf(before);
  return rowsOf(after).map((row, index) => (old[index] === row ? (times[index] ?? null) : null));
}

export function isDirty(initial: EditorState, current: EditorState): boolean {
  if (initial.text !== current.text) return true;
  const length = Math.max(initial.times.length, current.times.length);
  for (let index = 0; index < length; index += 1) {
    if ((initial.times[index] ?? null) !== (current.times[index] ?? null)) return true;
  }
  return false;
}

/** m:ss.cc, for example 1:05.30. */
export function formatLyricTime(ms: number): string {
  const hundredths = Math.floor(Math.max(0, ms) / 10);
  const minutes = Math.floor(hundredths / 6000);
  const seconds = Math.floor((hundredths % 6000) / 100);
  const rest = hundredths % 100;
  return `${minutes}:${String(seconds).padStart(2, "0")}.${String(rest).padStart(2, "0")}`;
}

/** The row playback is in now: judged from the timed rows alone, their times made non-decreasing. */
export function timedRows(times: readonly LyricTime[]): { rows: number[]; times: number[] } {
  const rows: number[] = [];
  const starts: { startMs: number }[] = [];
  times.forEach((time, index) => {
    if (time === null) return;
    rows.push(index);
    starts.push({ startMs: time });
  });
  return { rows, times: lineTimes(starts) };
}

/** The first row without a time, or the row count when every row has one. */
export const firstUntimed = (times: readonly LyricTime[]) => {
  const found = times.indexOf(null);
  return found === -1 ? times.length : found;
};
