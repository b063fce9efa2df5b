// The listening history's pages, as the core reads them from its plays: newest first (the id
// breaking ties), after a cursor, inside [sinceMs, untilMs), with a case-insensitive "contains" on
// the title, artist and album; `next` is the last play's cursor when the page is full. Removing
// and clearing forget plays and announce "history" when something went. The refusals are the
// core's, in its order.
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import type { FakePlay } from "./time-machine";
import { generatedTrackRow } from "./track-library";
import type { HistoryEventDto, HistoryPageArgs, HistoryPageDto } from "../../ipc/generated/wire-types";

const invalid = (label: string) => commandError("IPC_INVALID_ARGUMENT", `Invalid argument: ${label}`);

const eventIdOf = (play: FakePlay, index: number) => play.eventId ?? index + 1;

function eventOf(play: FakePlay, index: number): HistoryEventDto {
  return {
    eventId: eventIdOf(play, index),
    trackId: play.trackId,
    startedAt: play.startedAt,
    playedMs: play.playedMs,
    completed: play.completed ?? false,
    skipped: play.skipped ?? false,
    counted: play.counted ?? true,
    sourceKind: play.sourceKind ?? null,
    sourceId: play.sourceId ?? null,
  };
}

const known = (s: FakeState, id: number) => id > 0 && id <= s.trackLibrary.count;

export function historyPage(s: FakeState, args: HistoryPageArgs): HistoryPageDto {
  const { sinceMs = null, untilMs = null, text = null, after = null, limit } = args;
  if (limit < 1 || limit > 500) throw invalid("limit");
  if (sinceMs !== null && untilMs !== null && sinceMs >= untilMs) throw invalid("date range");
  if (text !== null && [...text].length > 200) throw invalid("query is too long");
  if (after && after.eventId <= 0) throw invalid("cursor");
  const needle = text?.trim().toLowerCase() ?? "";
  const matches = (event: HistoryEventDto) => {
    if (sinceMs !== null && event.startedAt < sinceMs) return false;
    if (untilMs !== null && event.startedAt >= untilMs) return false;
    if (after && !(event.startedAt < after.startedAt || (event.startedAt === after.startedAt && event.eventId < after.eventId))) return false;
    if (needle === "") return true;
    const row = generatedTrackRow(s.trackLibrary, event.trackId);
    return [row.title, row.artist, row.album].some((field) => field.toLowerCase().includes(needle));
  };
  const events = s.history.plays
    .map(eventOf)
    .filter(matches)
    .sort((a, b) => b.startedAt - a.startedAt || b.eventId - a.eventId)
    .slice(0, limit);
  const ids = [...new Set(events.map((event) => event.trackId))].sort((a, b) => a - b);
  const last = events.at(-1);
  return {
    events,
    tracks: ids.filter((id) => known(s, id)).map((id) => generatedTrackRow(s.trackLibrary, id)),
    next: events.length === limit && last ? { startedAt: last.startedAt, eventId: last.eventId } : null,
  };
}

function forget(s: FakeState, gone: (eventId: number) => boolean): void {
  const before = s.history.plays.length;
  // Ids are fixed first, so the plays that stay keep theirs.
  s.history.plays = s.history.plays.map((play, index) => ({ ...play, eventId: eventIdOf(play, index) })).filter((play) => !gone(play.eventId!));
  if (s.history.plays.length < before) s.outbox.push({ event: "collections:changed", payload: { scope: "history" } });
}

export const historyHandlers: CommandHandlers = {
  history_page: (s, { args }) => historyPage(s, args),
  history_remove: (s, { eventIds }) => {
    if (eventIds.length > 5000) throw invalid("too many plays");
    if (eventIds.some((id) => id <= 0)) throw invalid("play id");
    const ids = new Set(eventIds);
    forget(s, (eventId) => ids.has(eventId));
    return null;
  },
  history_clear: (s) => {
    forget(s, () => true);
    return null;
  },
};
