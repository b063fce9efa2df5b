// The MusicBrainz matches and the background lookups as the fake core keeps them: a scripted match
// status (running, each way a run ends, no run), the review rows of each kind, best first, cut
// into the pages asked for (rows a running run "finds" arrive on top at each review call, which
// moves a row from one page to the next), decisions answering the next scripted true, false or
// error (or, with none scripted, whether the candidate is listed), start and stop, and the
// background lookups' status in any phase. Background lookups are switched on by
// `online_enable_background` (online-access.ts), off by the `online` settings group.
import type { EnrichFeature, EnrichPhase, EnrichStatusDto, MatchCandidateDto, MatchReviewDto, MatchReviewKind, MatchStatusDto } from "../../ipc/generated/wire-types";
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

/** A decision's scripted answer: stored, gone, or a core error code. */
export type DecisionAnswer = boolean | { code: string };

export interface FakeMatches {
  status: MatchStatusDto;
  review: Record<MatchReviewKind, MatchReviewDto[]>;
  /** Rows a running run finds: one joins the top of the pending list at each review call (a
   * scenario of a run that is not going leaves this empty). */
  arriving: MatchReviewDto[];
  /** The answers of the next accepts and rejects, in order. */
  decisions: DecisionAnswer[];
  enrich: EnrichStatusDto;
}

const features: EnrichFeature[] = ["matching", "artistInfo", "covers", "lyrics"];

/** The background lookups' status in `phase`, every feature allowed unless the phase is off. */
export function fakeEnrichStatus(phase: EnrichPhase, change: Partial<EnrichStatusDto> = {}): EnrichStatusDto {
  return {
    phase,
    enabled: phase !== "off" && phase !== "paused",
    idleOnly: true,
    current: phase === "working" ? "matching" : null,
    features: features.map((feature, i) => ({ feature, allowed: phase !== "off", left: 100 * (i + 1), tried: 40 * (i + 1), found: 3, nothing: 2, failed: 0 })),
    ...change,
  };
}

/** A match status with no run yet, nothing to review and online matching off. */
export function fakeMatchStatus(change: Partial<MatchStatusDto> = {}): MatchStatusDto {
  return {
    available: false,
    running: false,
    run: { examined: 0, accepted: 0, review: 0, none: 0, failed: 0, stopped: null },
    pending: 0,
    accepted: 0,
    auto: 0,
    untried: 0,
    ...change,
  };
}

/** A MusicBrainz candidate (recording id `mbid`) agreeing with `fakeReviewRow`'s file. */
export function fakeCandidate(mbid: string, confidence: number, change: Partial<MatchCandidateDto> = {}): MatchCandidateDto {
  return { mbid, confidence, accepted: false, title: "Song", artist: "Band", album: "Record", year: 2001, trackNumber: "1", trackCount: 10, lengthMs: 200_000, ...change };
}

/** A local track with its candidates. */
export function fakeReviewRow(trackId: number, candidates: MatchCandidateDto[], change: Partial<MatchReviewDto> = {}): MatchReviewDto {
  return { trackId, title: "Song", artist: "Band", album: "Record", year: 2001, trackNo: 1, trackTotal: 10, durationMs: 200_000, candidates, ...change };
}

export function emptyMatches(): FakeMatches {
  return { status: fakeMatchStatus(), review: { pending: [], auto: [], confirmed: [] }, arriving: [], decisions: [], enrich: fakeEnrichStatus("off") };
}

const kinds: readonly MatchReviewKind[] = ["pending", "auto", "confirmed"];

function bounded(value: unknown, name: string): number {
  if (!Number.isInteger(value) || (value as number) < 0) throw commandError("IPC_INVALID_ARGUMENT", name);
  return value as number;
}

/** Where the candidate is listed, if it is. */
function findCandidate(m: FakeMatches, trackId: number, mbid: string): { kind: MatchReviewKind; row: MatchReviewDto } | null {
  for (const kind of kinds) {
    const row = m.review[kind].find((r) => r.trackId === trackId && r.candidates.some((c) => c.mbid === mbid));
    if (row) return { kind, row };
  }
  return null;
}

function decide(s: FakeState, trackId: number, mbid: string, accept: boolean): boolean {
  const m = s.matches;
  const scripted = m.decisions.shift();
  if (scripted !== undefined && typeof scripted === "object") throw commandError(scripted.code, "the decision failed");
  const found = findCandidate(m, trackId, mbid);
  if (scripted === false || !found) return false;
  const { kind, row } = found;
  m.review[kind] = m.review[kind].filter((r) => r !== row);
  if (kind === "pending") {
    m.status.pending = Math.max(0, m.status.pending - 1);
    if (accept) {
      m.review.confirmed.unshift({ ...row, candidates: row.candidates.filter((c) => c.mbid === mbid).map((c) => ({ ...c, accepted: true })) });
      m.status.accepted += 1;
    }
  } else {
    // An undo of an accepted match.
    m.status.accepted = Math.max(0, m.status.accepted - 1);
    if (kind === "auto") m.status.auto = Math.max(0, m.status.auto - 1);
  }
  return true;
}

export const onlineMatchHandlers: CommandHandlers = {
  online_match_status: (s) => s.matches.status,
  online_match_start: (s) => {
    const status = s.matches.status;
    if (!status.available) throw commandError("ONLINE_DISABLED", "tag matching is off", "warning");
    if (status.running) return false;
    s.matches.status = { ...status, running: true, run: { examined: 0, accepted: 0, review: 0, none: 0, failed: 0, stopped: null } };
    return true;
  },
  online_match_stop: (s) => {
    const status = s.matches.status;
    if (status.running) s.matches.status = { ...status, running: false, run: { ...status.run, stopped: "cancelled" } };
    return null;
  },
  online_match_review: (s, { kind, offset, limit }) => {
    const m = s.matches;
    if (!kinds.includes(kind)) throw commandError("IPC_INVALID_ARGUMENT", "kind");
    const from = bounded(offset, "offset");
    const count = bounded(limit, "limit");
    const found = m.arriving.shift();
    if (found) {
      m.review.pending.unshift(found);
      m.status.pending += 1;
    }
    return m.review[kind].slice(from, from + count);
  },
  online_match_accept: (s, { trackId, mbid }) => decide(s, trackId, mbid, true),
  online_match_reject: (s, { trackId, mbid }) => decide(s, trackId, mbid, false),
  enrich_status: (s) => s.matches.enrich,
};
