// The album covers and artist information the core keeps from online services, as a scenario
// scripts them. An album's cover options in any `chosen`, `online` and `hasRelease` mix; what
// the archive search answers (pictures, no release, no pictures, a failure); pictures gone since;
// the answers of the next file pickers (a picture, a cancel, an unreadable file); the revert. Per
// artist: the stored information in any state, what a lookup finds (or how it fails), hiding and
// showing. The writing commands announce `library:changed` once they answered, as the core does.
import type { ArtistInfoDto, CoverCandidateDto, CoverLookup, CoverOptionsDto } from "../../ipc/generated/wire-types";
import { generatedAlbumRow } from "./catalogue";
import { FakeCommandError } from "./command-error";
import type { WireError } from "./fake-core";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

export interface FakeAlbumCover {
  options: CoverOptionsDto;
  /** The files' artwork: what a revert goes back to. */
  filesCover: string | null;
  /** What a search answers, or how it fails. */
  find: { lookup: CoverLookup; candidates: CoverCandidateDto[] } | { error: WireError };
  /** Pictures the archive no longer has: using one answers null. */
  goneImages: string[];
  /** The answers of the next file pickers, in order: a cover hash, null (cancelled) or a
   * failure; with none left the picker is cancelled. */
  fileAnswers: (string | null | { error: WireError })[];
}

export interface FakeArtistInfo {
  info: ArtistInfoDto;
  /** What a lookup stores and answers, or how it fails (the stored information then stays). */
  lookup: ArtistInfoDto | { error: WireError };
  /** The information a hide put away, shown again by a show. */
  beforeHidden?: ArtistInfoDto;
}

export interface FakeOnlineInfo {
  covers: Record<number, FakeAlbumCover>;
  artists: Record<number, FakeArtistInfo>;
}

export const emptyOnlineInfo = (): FakeOnlineInfo => ({ covers: {}, artists: {} });

/** What the core answers for an artist nothing was stored for, with online access off. */
export const artistInfoOff = (): ArtistInfoDto => ({ state: "off", bio: null, photo: null, matchedName: null, needsFetch: false, online: false });

/** A candidate of the archive with its preview's cover hash. */
export function fakeCoverCandidate(imageId: string, types: string[]): CoverCandidateDto {
  return { imageId, preview: `${imageId.padStart(32, "c").slice(-32)}.jpg`, front: types.includes("Front"), back: types.includes("Back"), types };
}

/** The album's cover record, made from its generated row the first time it is asked for. */
function albumCover(s: FakeState, albumId: number): FakeAlbumCover {
  const known = s.onlineInfo.covers[albumId];
  if (known) return known;
  const hash = generatedAlbumRow(s, albumId).coverHash || null;
  const made: FakeAlbumCover = {
    options: { current: hash, chosen: null, hasRelease: false, online: false },
    filesCover: hash,
    find: { lookup: "noRelease", candidates: [] },
    goneImages: [],
    fileAnswers: [],
  };
  s.onlineInfo.covers[albumId] = made;
  return made;
}

function artistInfo(s: FakeState, artistId: number): FakeArtistInfo {
  const known = s.onlineInfo.artists[artistId];
  if (known) return known;
  const made: FakeArtistInfo = { info: artistInfoOff(), lookup: { error: { code: "ONLINE_DISABLED", message: "online access is off", severity: "warning" } } };
  s.onlineInfo.artists[artistId] = made;
  return made;
}

const announce = (s: FakeState) => s.outbox.push({ event: "library:changed", payload: null });

/** Makes `hash` the album's cover, in its row as well, and announces the change. */
function setCover(s: FakeState, albumId: number, hash: string | null, chosen: CoverOptionsDto["chosen"]): void {
  const cover = albumCover(s, albumId);
  cover.options = { ...cover.options, current: hash, chosen };
  s.catalogue.albums[albumId] = { ...s.catalogue.albums[albumId], coverHash: hash ?? "" };
  announce(s);
}

export const onlineInfoHandlers: CommandHandlers = {
  cover_options: (s, { albumId }) => albumCover(s, albumId).options,
  cover_online_find: (s, { albumId }) => {
    const cover = albumCover(s, albumId);
    if (!cover.options.online) throw new FakeCommandError({ code: "ONLINE_DISABLED", message: "album covers are off", severity: "warning" });
    if ("error" in cover.find) throw new FakeCommandError(cover.find.error);
    return { lookup: cover.find.lookup, candidates: cover.find.candidates };
  },
  cover_online_apply: (s, { albumId, imageId }) => {
    const cover = albumCover(s, albumId);
    const candidate = "error" in cover.find ? undefined : cover.find.candidates.find((c) => c.imageId === imageId);
    if (!candidate || cover.goneImages.includes(imageId)) return null;
    const hash = `${imageId.padStart(32, "a").slice(-32)}.jpg`;
    setCover(s, albumId, hash, "online");
    return hash;
  },
  cover_choose_file: (s, { albumId }) => {
    const answer = albumCover(s, albumId).fileAnswers.shift() ?? null;
    if (answer === null) return null;
    if (typeof answer === "object") throw new FakeCommandError(answer.error);
    setCover(s, albumId, answer, "user");
    return answer;
  },
  cover_revert: (s, { albumId }) => {
    const cover = albumCover(s, albumId);
    setCover(s, albumId, cover.filesCover, null);
    return cover.filesCover;
  },
  artist_info_get: (s, { artistId }) => artistInfo(s, artistId).info,
  artist_info_fetch: (s, { artistId }) => {
    const artist = artistInfo(s, artistId);
    if ("error" in artist.lookup) throw new FakeCommandError(artist.lookup.error);
    artist.info = { ...artist.lookup, needsFetch: false };
    announce(s);
    return artist.info;
  },
  artist_info_set_hidden: (s, { artistId, hidden }) => {
    const artist = artistInfo(s, artistId);
    if (hidden && artist.info.state !== "hidden") {
      artist.beforeHidden = artist.info;
      artist.info = { ...artist.info, state: "hidden", bio: null, photo: null, needsFetch: false };
    } else if (!hidden && artist.info.state === "hidden") {
      artist.info = artist.beforeHidden ?? { ...artist.info, state: artist.info.online ? "pending" : "noMatch" };
      artist.beforeHidden = undefined;
    }
    announce(s);
    return artist.info;
  },
};
