// The Matches tab's rules as plain values: a candidate's percentage and its style, which rows of
// the comparison differ, the text a candidate's buttons describe it by, the state lines of a run
// and of the background lookups, the count of matches the user accepted, and the paging of a
// review list that a running run keeps adding to.
import type { EnrichFeature, EnrichStatusDto, MatchCandidateDto, MatchReviewDto, MatchStatusDto } from "../../../ipc/generated/wire-types";

/** Rows asked for per page of the review. */
export const reviewPageSize = 20;

/**
 * The percentage shown for a confidence: confidence × 100 rounded to the nearest whole number,
 * null (no badge) when unknown. The core widens single-precision values (0.9 arrives as
 * 0.8999999761581421), so the product is first cut to six decimals, which drops that noise.
 */
export function matchPercent(confidence: number | null | undefined): number | null {
  if (confidence === null || confidence === undefined || !Number.isFinite(confidence)) return null;
  return Math.round(Number((confidence * 100).toFixed(6)));
}

/** The badge's style follows the shown (rounded) percentage, never the raw confidence. */
export function percentTone(percent: number): "success" | "info" {
  return percent >= 90 ? "success" : "info";
}

const folded = (text: string | null | undefined) => (text ?? "").trim().toLowerCase();

/** Lengths this close (in ms) count as the same recording length. */
const lengthTolerance = 3_000;

export type ComparedField = "title" | "artist" | "album" | "year" | "length";

export interface ComparedRow {
  field: ComparedField;
  /** The values as text or numbers (lengths in ms), null when absent; the view writes them. */
  file: string | number | null;
  candidate: string | number | null;
  differs: boolean;
}

/** The comparison of a file with a candidate, one row per field, each marked when it differs. */
export function comparedRows(file: MatchReviewDto, candidate: MatchCandidateDto): ComparedRow[] {
  const text = (field: "title" | "artist" | "album"): ComparedRow => ({
    field,
    file: file[field],
    candidate: candidate[field],
    differs: folded(file[field]) !== folded(candidate[field]),
  });
  return [
    text("title"),
    text("artist"),
    text("album"),
    // A file without a year says nothing about the year.
    { field: "year", file: file.year, candidate: candidate.year, differs: file.year !== null && folded(String(file.year)) !== folded(candidate.year === null ? "" : String(candidate.year)) },
    // A candidate without a length says nothing about it; small differences are rounding.
    { field: "length", file: file.durationMs, candidate: candidate.lengthMs, differs: candidate.lengthMs !== null && Math.abs(candidate.lengthMs - file.durationMs) > lengthTolerance },
  ];
}

/** A candidate as its buttons describe it: its title, artist and album (those present) joined by ", ". */
export function describedCandidate(candidate: Pick<MatchCandidateDto, "title" | "artist" | "album">): string {
  return [candidate.title, candidate.artist, candidate.album].filter((part): part is string => part !== null && part.trim() !== "").join(", ");
}

/** A song's line under its title: its artist and album (those present) joined by " · ". */
export function songDetails(song: Pick<MatchReviewDto, "artist" | "album">): string {
  return [song.artist, song.album].filter((part) => part.trim() !== "").join(" · ");
}

/** How many matches the user accepted: never below 0, even when the counts disagree. */
export function confirmedCount(status: Pick<MatchStatusDto, "accepted" | "auto">): number {
  return Math.max(0, status.accepted - status.auto);
}

/** A state line: its catalogue key (below its panel's prefix), the numbers it shows, and the plural count. */
export interface StateLine {
  key: string;
  numbers: Record<string, number>;
  count?: number;
  /** Lines that change every few seconds are not announced. */
  announced: boolean;
}

/** The run section's state line. */
export function runLine(status: Pick<MatchStatusDto, "running" | "run" | "untried">): StateLine {
  const { run } = status;
  if (status.running) return { key: "state_running", numbers: { examined: run.examined, left: status.untried }, announced: false };
  switch (run.stopped) {
    case "finished":
      return { key: "stopped.finished", numbers: { examined: run.examined, failed: run.failed }, count: run.examined, announced: true };
    case "cancelled":
      return { key: "stopped.cancelled", numbers: { examined: run.examined }, count: run.examined, announced: true };
    case "disabled":
      return { key: "stopped.disabled", numbers: {}, announced: true };
    case "offline":
      return { key: "stopped.offline", numbers: {}, announced: true };
    default:
      return { key: "state_idle", numbers: { untried: status.untried }, count: status.untried, announced: true };
  }
}

/** The catalogue segment of a feature's name. */
export const featureKey: Record<EnrichFeature, string> = {
  matching: "matching",
  artistInfo: "artist_info",
  covers: "covers",
  lyrics: "lyrics",
};

/** The background lookups' state line: its key (below `state.`) and the feature it names, if any. */
export function enrichLine(status: Pick<EnrichStatusDto, "phase" | "current">): { key: string; feature: EnrichFeature | null; announced: boolean } {
  switch (status.phase) {
    case "working":
      return status.current === null ? { key: "working", feature: null, announced: false } : { key: "working_on", feature: status.current, announced: false };
    case "done":
      return { key: "done", feature: null, announced: true };
    case "backoff":
      return { key: "backoff", feature: null, announced: true };
    case "waitingForPlayback":
      return { key: "waiting_for_playback", feature: null, announced: true };
    case "paused":
      return { key: "paused", feature: null, announced: true };
    default:
      return { key: "off", feature: null, announced: true };
  }
}

/** The offset of the next page: the number of rows received so far, repeats included. */
export function nextReviewOffset(pages: readonly (readonly unknown[])[]): number {
  return pages.reduce((sum, page) => sum + page.length, 0);
}

/** There is a next page only after a full one. */
export function hasNextReviewPage(last: readonly unknown[] | undefined): boolean {
  return last !== undefined && last.length >= reviewPageSize;
}

/**
 * The rows of every page in order, each track once: a run that finds matches while the user reads
 * moves rows between pages, so a track can come twice; the first one stays.
 */
export function reviewRows<T extends { trackId: number }>(pages: readonly (readonly T[])[]): T[] {
  const seen = new Set<number>();
  const rows: T[] = [];
  for (const page of pages) {
    for (const row of page) {
      if (seen.has(row.trackId)) continue;
      seen.add(row.trackId);
      rows.push(row);
    }
  }
  return rows;
}
