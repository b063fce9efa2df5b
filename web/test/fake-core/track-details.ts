// The inspector's commands over the generated library: `track_details` answers a track's full
// record (its row's tags, plain stream facts, and whatever a test put over them) and
// `track_reveal` shows its file; both answer TRACK_NOT_FOUND for an id the library lacks, as the
// core does for a track removed meanwhile.
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import { detailsOfRow } from "./track-details-fixture";
import { generatedTrackRow } from "./track-library";
import { commandError } from "./command-error";
import type { TrackDetailsDto } from "../../ipc/generated/wire-types";

export interface FakeTrackDetails {
  /** Fields put over the generated details, by track id. */
  over: Record<number, Partial<TrackDetailsDto>>;
}

export const emptyTrackDetails = (): FakeTrackDetails => ({ over: {} });

function knownTrack(s: FakeState, args: Record<string, unknown>): number {
  const id = Number(args.trackId);
  if (!(id > 0 && id <= s.trackLibrary.count)) throw commandError("TRACK_NOT_FOUND", `no track ${id}`);
  return id;
}

export const trackDetailsHandlers: CommandHandlers = {
  track_details: (s: FakeState, args) => {
    const id = knownTrack(s, args);
    const over = s.trackDetails.over[id] ?? {};
    return detailsOfRow({ ...generatedTrackRow(s.trackLibrary, id), unavailable: over.unavailable ?? false }, over);
  },
  track_reveal: (s: FakeState, args) => {
    knownTrack(s, args);
    return null;
  },
};
