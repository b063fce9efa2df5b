// The catalogue commands behind the album and artist tiles and their lists, and the genre and
// year lists.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { AlbumPageArgs, ArtistPageArgs } from "../ipc/generated/wire-types";

export const catalogApi = {
  albumsPage: (args: AlbumPageArgs) => callCommand(core.albumsPage(args)),
  artistsPage: (args: ArtistPageArgs) => callCommand(core.artistsPage(args)),
  albumPage: (albumId: number) => callCommand(core.albumPage(albumId)),
  artistPage: (artistId: number) => callCommand(core.artistPage(artistId)),
  genresList: () => callCommand(core.genresList()),
  yearsList: () => callCommand(core.yearsList()),
  artistDetail: (artist: string) => callCommand(core.getArtistDetail(artist)),
};
