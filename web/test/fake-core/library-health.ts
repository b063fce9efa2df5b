// The library health report as the fake core keeps it: the scenario's report, whose missing
// rows `missing_forget` and `missing_unforget` hide and bring back by id (the total follows), and
// `missing_relink`, which answers the next scripted outcome: a result, null (the folder dialog
// cancelled) or a core error code. Each change announces `library:changed`, as the core does.
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import type { HealthReportDto, MissingTrackDto, RelinkResultDto } from "../../ipc/generated/wire-types";

export type RelinkOutcome = RelinkResultDto | null | { code: string };

export interface FakeHealth {
  report: HealthReportDto;
  /** Every missing track; the report lists the first `missingRowLimit` that are not forgotten. */
  missing: MissingTrackDto[];
  missingRowLimit: number;
  forgotten: number[];
  /** The answers of the next relinks, in order; none left answers "notFound". */
  relinkOutcomes: RelinkOutcome[];
}

export function emptyHealth(): FakeHealth {
  return {
    report: {
      roots: [],
      issues: { total: 0, rows: [] },
      missing: { total: 0, rows: [] },
      duplicates: { total: 0, extraFiles: 0, rows: [] },
      incomplete: { total: 0, noTitle: 0, noArtist: 0, noAlbum: 0, rows: [] },
    },
    missing: [],
    missingRowLimit: 200,
    forgotten: [],
    relinkOutcomes: [],
  };
}

const listed = (h: FakeHealth) => h.missing.filter((row) => !h.forgotten.includes(row.id));
const announce = (s: FakeState) => s.outbox.push({ event: "library:changed", payload: null });

function idsArg(args: { ids: readonly number[] }): readonly number[] {
  if (!Array.isArray(args.ids) || args.ids.some((id) => !Number.isInteger(id) || id < 1)) throw commandError("IPC_INVALID_ARGUMENT", "ids");
  return args.ids;
}

export const libraryHealthHandlers: CommandHandlers = {
  library_health_report: (s) => {
    const h = s.health;
    const rows = listed(h);
    return { ...h.report, missing: { total: rows.length, rows: rows.slice(0, h.missingRowLimit) } };
  },
  missing_forget: (s, args) => {
    const h = s.health;
    const ids = idsArg(args).filter((id) => listed(h).some((row) => row.id === id));
    h.forgotten.push(...ids);
    if (ids.length > 0) announce(s);
    return ids.length;
  },
  missing_unforget: (s, args) => {
    const h = s.health;
    const ids = new Set(idsArg(args).filter((id) => h.forgotten.includes(id)));
    h.forgotten = h.forgotten.filter((id) => !ids.has(id));
    if (ids.size > 0) announce(s);
    return ids.size;
  },
  missing_relink: (s, args) => {
    const h = s.health;
    if (!listed(h).some((row) => row.id === args.id)) throw commandError("HEALTH_TRACK_NOT_MISSING", "the track is not missing");
    const outcome = h.relinkOutcomes.length > 0 ? h.relinkOutcomes.shift()! : "notFound";
    if (outcome !== null && typeof outcome === "object") throw commandError(outcome.code, "the relink failed");
    if (outcome === "relinked") {
      h.missing = h.missing.filter((row) => row.id !== args.id);
      announce(s);
    }
    return outcome;
  },
};
