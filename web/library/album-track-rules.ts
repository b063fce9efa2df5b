// The song list of an album or artist page as groups and rows: runs of equal disc numbers form
// the groups (a disc number missing or not above 0 counts as 1), in the order received; a ranked
// list is one group. Positions count across all groups from 1.
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface AlbumTrackEntry {
  track: TrackRowDto;
  /** 1-based, across every group. */
  position: number;
  /** Index into the rows as given. */
  index: number;
}

export interface AlbumTrackGroup {
  disc: number;
  entries: AlbumTrackEntry[];
}

const discOf = (track: Pick<TrackRowDto, "discNum">): number => (track.discNum !== null && track.discNum !== undefined && track.discNum > 0 ? track.discNum : 1);

export function albumTrackGroups(tracks: readonly TrackRowDto[], ranked = false): AlbumTrackGroup[] {
  const groups: AlbumTrackGroup[] = [];
  tracks.forEach((track, index) => {
    const disc = ranked ? 1 : discOf(track);
    const last = groups[groups.length - 1];
    const entry = { track, position: index + 1, index };
    if (last && (ranked || last.disc === disc)) last.entries.push(entry);
    else groups.push({ disc, entries: [entry] });
  });
  return groups;
}

/** The number a row shows: its track number when above 0 (never in a ranked list), else its position. */
export function shownTrackNumber(track: Pick<TrackRowDto, "trackNum">, position: number, ranked: boolean): number {
  return !ranked && track.trackNum !== null && track.trackNum !== undefined && track.trackNum > 0 ? track.trackNum : position;
}

/** The track's artist, when the row names one apart from the (non-empty) album artist. */
export function distinctArtist(artist: string, albumArtist: string): string | null {
  const own = artist.trim();
  const album = albumArtist.trim();
  if (album === "" || own === "") return null;
  return own.toLocaleLowerCase() === album.toLocaleLowerCase() ? null : own;
}
