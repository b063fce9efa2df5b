// What the cover dialog says about the archive's pictures: each picture kind's text, the
// described label of a picture (its kinds' texts joined), and the status line of a search.
// Kinds come from the cover archive and are shown as plain text.
import type { Translate } from "../i18n/translate";
import type { CoverCandidateDto, CoverFindDto } from "../ipc/generated/wire-types";

/** The kinds the archive documents, each with a text under `types.`. */
export const knownCoverKinds: ReadonlySet<string> = new Set([
  "Front",
  "Back",
  "Booklet",
  "Medium",
  "Obi",
  "Spine",
  "Track",
  "Liner",
  "Sticker",
  "Poster",
  "Watermark",
  "Tray",
  "Other",
]);

/** A kind's text: a known kind by its catalogue text, any other as the archive wrote it. */
export function coverKindText(kind: string, t: Translate): string {
  return knownCoverKinds.has(kind) ? t(`types.${kind}`) : kind;
}

/** The picture's kinds as one text ("Front, Disc"), or `unknown_kind` for a picture without any. */
export function describedKinds(types: readonly string[], t: Translate): string {
  return types.length === 0 ? t("unknown_kind") : types.map((kind) => coverKindText(kind, t)).join(", ");
}

/** The candidates of a search still on offer: those not removed since, in the order received. */
export function remainingCandidates(found: CoverFindDto, removed: ReadonlySet<string>): CoverCandidateDto[] {
  return found.candidates.filter((candidate) => !removed.has(candidate.imageId));
}

export type CoverSearchStatus = { kind: "searching" } | { kind: "noRelease" } | { kind: "noPictures" } | { kind: "found"; count: number };

/** Where a search stands: running, or what its answer left (none before the first search). */
export function coverSearchStatus(searching: boolean, found: CoverFindDto | null, removed: ReadonlySet<string>): CoverSearchStatus | null {
  if (searching) return { kind: "searching" };
  if (found === null) return null;
  if (found.lookup === "noRelease") return { kind: "noRelease" };
  const count = remainingCandidates(found, removed).length;
  return count === 0 ? { kind: "noPictures" } : { kind: "found", count };
}

/** The status line's text; empty when there is nothing to say. */
export function coverStatusText(status: CoverSearchStatus | null, t: Translate): string {
  switch (status?.kind) {
    case "searching":
      return t("searching");
    case "noRelease":
      return t("no_release");
    case "noPictures":
      return t("no_pictures");
    case "found":
      return t("found", { count: status.count });
    default:
      return "";
  }
}
