// The records that cross the page's boundary with the core, in their wire form (camelCase keys;
// `| null` where the core sends null, `?` where it leaves a key out).

// The shared vocabulary.
export type Severity = "critical" | "high" | "warning" | "low";
export type EntryId = string;
export type PlaybackStatus = "stopped" | "playing" | "paused";
export type RepeatMode = "none" | "all" | "one";
export type ShuffleMode = "standard" | "favorites" | "dust_off" | "time_machine";
export type QueuePosition = "next" | "end";
export type PlaySourceKind = "album" | "artist" | "playlist" | "search" | "tracks" | "folder" | "genre" | "shuffle" | "external" | "radio";
export type ScanPhase = "walking" | "reading" | "saving";

export interface PlaySource {
  kind: PlaySourceKind;
  id: number | null;
  label: string;
}

export type SleepTimerSpec = { kind: "duration"; durationMs: number } | { kind: "end_of_track" } | { kind: "end_of_queue" };

export interface SleepTimerState {
  spec: SleepTimerSpec;
  remainingMs: number | null;
  fading: boolean;
}

export interface TimersState {
  stopAfterCurrent: boolean;
  sleep: SleepTimerState | null;
}

/** A rejected command's error; `context` is left out when there is none. */
export interface AppErrorWire {
  code: string;
  message: string;
  severity: Severity;
  context?: unknown;
}

export interface AppInfo {
  version: string;
  frameworkVersion: string;
  profile: string;
  os: string;
  arch: string;
}

// Playback.
export interface EngineStateDTO {
  status: PlaybackStatus;
  currentTrackId: number | null;
  positionMs: number;
  atMonotonicMs: number;
  durationMs: number;
  volume: number;
  gaplessEnabled: boolean;
  playlistIndex: number;
  playlistCount: number;
  outputDevice: string | null;
  outputLost: boolean;
}

export interface AudioDeviceDto {
  name: string;
  isDefault: boolean;
}

export interface QueueEntryDto {
  entryId: EntryId;
  trackId: number;
  nextUp: boolean;
}

export interface QueueState {
  entries: QueueEntryDto[];
  /** -1 when there is no current entry. */
  currentIndex: number;
  source: PlaySource | null;
  isShuffle: boolean;
  repeatMode: RepeatMode;
  shuffleMode: ShuffleMode;
  /** Unsigned 32-bit; wraps at 2^32. */
  revision: number;
}

// Event payloads.
export interface AudioTrackStarted {
  trackId: number;
}

export interface AudioErrorEvent {
  trackId: number | null;
  code: string;
}

export interface ScanProgress {
  phase: ScanPhase;
  processed: number;
  total: number;
}

export interface ScanComplete {
  total: number;
}

export type SettingsGroup = "general" | "playback" | "audio" | "library" | "appearance" | "layout" | "lyrics" | "online" | "advanced";

export interface SettingsChanged {
  group: SettingsGroup;
}

export interface CollectionsChanged {
  scope: string;
}

// Settings: the nine groups, each written whole.
export interface GeneralSettings {
  language: string;
  recentSearches: string[];
  nativeTitleBar: boolean;
  windowControlsLeft: boolean;
  notifyOnTrackChange: boolean;
  closeToTray: boolean;
  startMinimized: boolean;
  launchAtLogin: boolean;
  /** Action id to binding texts; an empty list unbinds the action. */
  shortcutBindings: Record<string, string[]>;
  globalShortcuts: Record<string, string>;
  compactAlwaysOnTop: boolean;
  compactShowLyric: boolean;
  compactShowVisualizer: boolean;
  compactSnapToCorner: boolean;
  compactStart: string;
}

export interface PlaybackSettings {
  fadeEnabled: boolean;
  fadeDurationMs: number;
  crossfadeSameAlbum: boolean;
  gaplessEnabled: boolean;
  fadeOnPauseMs: number;
  resumeOnStart: string;
  privateSession: boolean;
  sleepFadeMs: number;
  autoplayWhenQueueEnds: boolean;
}

export interface AudioSettings {
  resamplerQuality: string;
  replayGainMode: string;
  preampDb: number;
  fallbackGainDb: number;
  eqEnabled: boolean;
  eqPreset: string;
  eqCustom: number[][];
  outputDevice: string | null;
  bufferMs: number | "auto";
  onDeviceLost: string;
}

export interface LibrarySettings {
  path: string | null;
  artistSeparators: string[];
  coverCacheMb: number;
  ledgerSnapshotsKeep: number;
  autoBackupHistory: boolean;
}

export interface AppearanceSettings {
  activeThemeId: string | null;
  showRatings: boolean;
  visualizerFps: number | "display";
  visualizerPowerSaver: boolean;
  userCssEnabled: boolean;
  fontUi: string;
  fontDisplay: string;
  fontMono: string;
}

export interface LayoutSettings {
  sidebarCollapsed: boolean;
  sidebarWidth: number;
  rightPanelOpen: boolean;
  rightPanelWidth: number;
  rightPanelTab: string;
  playlistSort: string;
  sidebarOrder: string[];
  sidebarHidden: string[];
  homeOrder: string[];
  homeHidden: string[];
  playerBar: string;
  startPage: string;
  tableColumns: Record<string, unknown>;
  trackViews: unknown[];
}

export interface LyricsSettings {
  globalOffsetMs: number;
  fontSize: string;
  alignment: string;
  indexForSearch: boolean;
}

export interface OnlineSettings {
  enabled: boolean;
  lyrics: boolean;
  covers: boolean;
  artistInfo: boolean;
  tagMatching: boolean;
  autoAcceptMatches: boolean;
  background: boolean;
  backgroundIdleOnly: boolean;
  checkUpdates: boolean;
  updatesPrompted: boolean;
}

export interface AdvancedSettings {
  logLevel: string;
  webkitDmabufWorkaround: string;
}

export interface Settings {
  general: GeneralSettings;
  playback: PlaybackSettings;
  audio: AudioSettings;
  library: LibrarySettings;
  appearance: AppearanceSettings;
  layout: LayoutSettings;
  lyrics: LyricsSettings;
  online: OnlineSettings;
  advanced: AdvancedSettings;
}

/** The user stylesheet snapshot, as the bootstrap object seeds it. */
export interface UserCssSnapshot {
  enabled: boolean;
  safeMode: boolean;
  global: string | null;
  theme: string | null;
}
