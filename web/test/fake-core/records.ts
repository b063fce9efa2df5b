// The in-memory state the fake core answers from: one value per record the core can build
// today, in the core's wire form. A contract test holds their key sets to the core's samples.
import { catalogueHandlers, emptyCatalogue, generatedAlbumRow, generatedArtistRow, type FakeCatalogue } from "./catalogue";
import { emptyLabels, type FakeLabels } from "./labels";
import { addFakePlaylist, addFakePlaylistFolder, emptyPlaylists, fakePlaylistDto, playlistHandlers, scriptedImport, type FakePlaylists } from "./playlists";
import { libraryFoldersFor, type FakeLibraryFolders } from "./library-roots";
import { emptyTrackLibrary, type FakeTrackLibrary } from "./track-library";
import { emptyMetadataOverrides, type FakeMetadataOverrides } from "./metadata-overrides";
import { emptyTrackDetails, type FakeTrackDetails } from "./track-details";
import { emptyHistory, type FakeHistory } from "./time-machine";
import { emptyHealth, type FakeHealth } from "./library-health";
import { emptyQueueExtras, type FakeQueueExtras } from "./queue";
import { emptyFolderTree, type FakeFolderTree } from "./folder-tree";
import { emptyLyrics, fakeTrackLyrics, type FakeLyrics } from "./lyrics";
import { emptyBackups, emptyRestoreReport, scriptedPreview, type FakeBackups } from "./backups";
import { emptyThemes, fakeUserCssSnapshot, type FakeThemes } from "./themes";
import { emptyOnlineInfo, type FakeOnlineInfo } from "./online-info";
import { emptyMatches, type FakeMatches } from "./online-matches";
import type {
  AppInfoDto,
  AudioDeviceDto,
  EngineStateDTO,
  FavoriteCountsDto,
  LayoutStateDto,
  QueueState,
  Settings,
  TimersState,
} from "../../ipc/generated/wire-types";
import type { FakeUpdater } from "./updater";
import { emptyOnlineAccess, type FakeOnlineAccess } from "./online-access";

export interface FakeState {
  appInfo: AppInfoDto;
  /** The library folder, null before the first run chose one. */
  libraryPath: string | null;
  layoutState: LayoutStateDto;
  /** Entries of the last session that could not be brought back; asking clears it. */
  restoreNotice: number;
  engineState: EngineStateDTO;
  devices: AudioDeviceDto[];
  queueState: QueueState;
  /** What the queue keeps beside its snapshot: each entry's source, the next entry id. */
  queueExtras: FakeQueueExtras;
  timersState: TimersState;
  settings: Settings | null;
  favoriteCounts: FavoriteCountsDto;
  windowMaximized: boolean;
  /** The generated tracks of the track lists (none by default). */
  trackLibrary: FakeTrackLibrary;
  /** The generated albums and artists (none by default). */
  catalogue: FakeCatalogue;
  /** What the inspector's details of a generated track say beyond its row. */
  trackDetails: FakeTrackDetails;
  /** The metadata edits made over the generated tracks' tags. */
  metadataOverrides: FakeMetadataOverrides;
  /** The user's labels and what carries them (none by default). */
  labels: FakeLabels;
  /** The library folders (one, the library folder, by default), the folder dialog and the ledger. */
  libraryFolders: FakeLibraryFolders;
  /** The stored lyrics texts per track (none by default), the import's and the lookup's answers. */
  lyrics: FakeLyrics;
  /** The user's playlists and playlist folders (none by default). */
  playlists: FakePlaylists;
  /** The plays of the listening history (none by default). */
  history: FakeHistory;
  /** The library health report, its missing tracks and the scripted relinks. */
  health: FakeHealth;
  /** The folder levels of the library roots (none by default). */
  folderTree: FakeFolderTree;
  /** The automatic backups' state, the open dialog's answers, the waiting backup and the discards. */
  backups: FakeBackups;
  /** The theme catalogue, safe mode, the user's stylesheets and the cover accents. */
  themes: FakeThemes;
  /** The albums' cover choices and the artists' online information (nothing stored by default). */
  onlineInfo: FakeOnlineInfo;
  /** Online access: the status's offline flag and cache counts, the scripted confirmations, the
   * system-wide shortcuts' support and failures. */
  onlineAccess: FakeOnlineAccess;
  /** The MusicBrainz matches (status, review lists, scripted decisions) and the background lookups' status. */
  matches: FakeMatches;
  /** Events a command's change sends once its reply has settled, in order. */
  outbox: { event: string; payload: unknown }[];
  /** The analysis subscriptions: the next id to answer and the ids not ended yet. */
  analysis: { nextId: number; open: number[] };
  /** The updater, once a scenario installs one (none by default, as a core without it). */
  updater: FakeUpdater | null;
}

/** A fresh default state: nothing playing, an empty queue, one output device. */
export function defaultFakeState(): FakeState {
  return {
    appInfo: {
      version: "0.1.6",
      frameworkVersion: "2.50.0",
      profile: "release",
      os: "linux",
      arch: "x86_64",
    },
    engineState: {
      status: "stopped",
      currentTrackId: null,
      positionMs: 0,
      atMonotonicMs: 0,
      durationMs: 0,
      volume: 1,
      gaplessEnabled: true,
      outputDevice: "Built-in Audio",
      outputLost: false,
      playlistIndex: 0,
      playlistCount: 0,
    },
    libraryPath: "/music",
    layoutState: { mode: "full", lastMini: "miniBar" },
    restoreNotice: 0,
    devices: [{ name: "Built-in Audio", isDefault: true }],
    queueState: {
      entries: [],
      currentIndex: -1,
      source: null,
      isShuffle: false,
      repeatMode: "none",
      shuffleMode: "standard",
      revision: 0,
    },
    queueExtras: emptyQueueExtras(),
    timersState: { stopAfterCurrent: false, sleep: null },
    settings: null,
    favoriteCounts: { tracks: 0, albums: 0, artists: 0 },
    windowMaximized: false,
    trackLibrary: emptyTrackLibrary(),
    catalogue: emptyCatalogue(),
    trackDetails: emptyTrackDetails(),
    metadataOverrides: emptyMetadataOverrides(),
    labels: emptyLabels(),
    libraryFolders: libraryFoldersFor("/music"),
    lyrics: emptyLyrics(),
    playlists: emptyPlaylists(),
    history: emptyHistory(),
    health: emptyHealth(),
    folderTree: emptyFolderTree(),
    backups: emptyBackups(),
    themes: emptyThemes(),
    onlineInfo: emptyOnlineInfo(),
    onlineAccess: emptyOnlineAccess(),
    matches: emptyMatches(),
    outbox: [],
    analysis: { nextId: 1, open: [] },
    updater: null,
  };
}

// A state holding one playlist of two tracks inside a folder, for the record samples.
function withPlaylist(): FakeState {
  const s = defaultFakeState();
  s.trackLibrary.count = 2;
  addFakePlaylistFolder(s.playlists, "Folder");
  addFakePlaylist(s.playlists, { name: "Mix", trackIds: [1, 2], folderId: 1 });
  return s;
}

const withCatalogue = (s: FakeState): FakeState => ({ ...s, catalogue: { ...s.catalogue, albumCount: Math.max(1, s.catalogue.albumCount), artistCount: Math.max(1, s.catalogue.artistCount) } });

/** Which state value answers for each record of the core's samples. */
export const recordSamples = {
  AppInfoDto: (s: FakeState) => s.appInfo,
  EngineStateDTO: (s: FakeState) => s.engineState,
  AudioDeviceDto: (s: FakeState) => s.devices[0],
  QueueState: (s: FakeState) => s.queueState,
  TimersState: (s: FakeState) => s.timersState,
  TrackLyrics: (s: FakeState) => fakeTrackLyrics(s, 1),
  AlbumRowDto: (s: FakeState) => generatedAlbumRow(s, 1),
  ArtistRowDto: (s: FakeState) => generatedArtistRow(s, 1),
  // The pages of a catalogue that holds the album and the artist asked for.
  AlbumPageDetailDto: (s: FakeState) => catalogueHandlers.album_page!(withCatalogue(s), { albumId: 1 }),
  ArtistPageDetailDto: (s: FakeState) => catalogueHandlers.artist_page!(withCatalogue(s), { artistId: 1 }),
  HomeSectionsDto: (s: FakeState) => catalogueHandlers.home_sections!(s, {}),
  PlaylistDto: () => fakePlaylistDto(withPlaylist(), 1),
  PlaylistFolderDto: () => playlistHandlers.playlist_folder_list!(withPlaylist(), {})[0],
  PlaylistItemsPageDto: () => playlistHandlers.playlist_items!(withPlaylist(), { id: 1, offset: 0, limit: 1 }),
  AddResultDto: () => playlistHandlers.playlist_add_tracks!(withPlaylist(), { id: 1, trackIds: [1], at: null, onDuplicate: "skip" }),
  PlaylistImportPreviewDto: () => ({ ...scriptedImport().preview, token: 1 }),
  PlaylistImportResultDto: () => {
    const s = withPlaylist();
    s.playlists.files.openDialog.push(scriptedImport({ byPath: 1 }, [1]));
    const opened = playlistHandlers.playlist_import_open!(s, {});
    return playlistHandlers.playlist_import_confirm!(s, { token: opened?.token ?? 0, name: "Imported" });
  },
  BackupInfoDto: (s: FakeState) => s.backups.info,
  BackupPreviewDto: () => ({ ...scriptedPreview(), token: 1 }),
  RestoreReportDto: () => emptyRestoreReport,
  ThemeCatalog: (s: FakeState) => s.themes.catalog,
  UserCssSnapshot: (s: FakeState) => fakeUserCssSnapshot(s),
  UserCssFile: () => ({ status: "ok", text: "body {}" }),
  CoverAccentDto: () => ({ light: "#b4532a", dark: "#e08a5c" }),
} as const;
