// The always-present hosts and views the first frame does not draw, kept out of the page's first
// script: each module is fetched at the first idle moment after the shell's first frame, or at once
// when the user asks for it before then (its store holds the request meanwhile).
import { useStore } from "zustand";

import { contactDialogStore } from "../ipc/contact-dialog-store";
import { fetchCompactPlayers } from "../compact/compact-player";
import { laterDialogs } from "../collections/later-dialogs";
import { importPreviewStore } from "../collections/import-preview-store";
import { labelPickerStore } from "../collections/label-picker-store";
import { playlistPickerStore } from "../collections/playlist-picker-store";
import { smartEditorStore } from "../collections/smart-editor-store";
import { metadataRequestStore } from "../library/metadata-request-store";
import { LyricsEditorStore, OnlineLyricsStore } from "../lyrics/lyrics-stores";
import { idlePart } from "../ui/idle-part";
import { partLoader } from "../ui/part-loader";
import { LaterPlacedVisualizer } from "../visualizer/later-visualizer";

const drawnWhenMounted = () => true;

export const LabelPickerHost = idlePart(
  () => import("../collections/label-picker-host").then((module) => module.LabelPickerHost),
  () => useStore(labelPickerStore, (state) => state.request !== null),
);
export const PlaylistPickerHost = idlePart(
  () => import("../collections/playlist-picker-host").then((module) => module.PlaylistPickerHost),
  () => useStore(playlistPickerStore, (state) => state.request !== null || state.prompt !== null),
);
export const SmartPlaylistEditorHost = idlePart(
  () => import("../collections/smart-playlist-editor-host").then((module) => module.SmartPlaylistEditorHost),
  () => useStore(smartEditorStore, (state) => state.request !== null),
);
export const PlaylistImportHost = idlePart(
  () => import("../collections/playlist-import-host").then((module) => module.PlaylistImportHost),
  () => useStore(importPreviewStore, (state) => state.preview !== null),
);
export const MetadataEditDialogHost = idlePart(
  () => import("../library/metadata-edit-dialog-host").then((module) => module.MetadataEditDialogHost),
  () => useStore(metadataRequestStore, (state) => state.request !== null),
);
export const LyricsEditorDialog = idlePart(
  () => import("../lyrics/lyrics-editor-dialog").then((module) => module.LyricsEditorDialog),
  () => useStore(LyricsEditorStore, (state) => state.trackId !== null),
);
export const OnlineLyricsDialog = idlePart(
  () => import("../lyrics/online-lyrics-dialog").then((module) => module.OnlineLyricsDialog),
  () => useStore(OnlineLyricsStore, (state) => state.trackId !== null),
);
// Mounted only while open: drawn as soon as mounted, and preloaded at idle by the shell.
export const NowPlayingView = idlePart(() => import("../now-playing/now-playing-view").then((module) => module.NowPlayingView), drawnWhenMounted);
export const KaraokeView = idlePart(() => import("../lyrics/karaoke-view").then((module) => module.KaraokeView), drawnWhenMounted);
// Drawn only on a first run (or when asked for again), in the shell's place.
export const OnboardingWizard = idlePart(() => import("../settings/onboarding/onboarding-wizard").then((module) => module.OnboardingWizard), drawnWhenMounted);

// The side panel's Lyrics and Info tabs, mounted only while chosen (the Queue tab, shown first by
// default, stays in the first script).
export const LyricsPanel = idlePart(() => import("../lyrics/lyrics-panel").then((module) => module.LyricsPanel), drawnWhenMounted);
export const TrackInspector = idlePart(() => import("../library/track-inspector").then((module) => module.TrackInspector), drawnWhenMounted);

// The update banner reads the update state again when it mounts, so it may come after the first frame.
export const UpdateBanner = idlePart(() => import("./shell/update-banner").then((module) => module.UpdateBanner));
export const ContactDialog = idlePart(
  () => import("./contact/contact-dialog").then((module) => module.ContactDialog),
  () => useStore(contactDialogStore, (state) => state.target !== null),
);
// The report form of the last-resort error screen, drawn once its "Report" is chosen.
export const ContactPanel = idlePart(() => import("./contact/contact-panel").then((module) => module.ContactPanel), drawnWhenMounted);

// Shown only after a run that ended in a crash, which the core reports after the page starts.
export const CrashRecoveryDialog = idlePart(() => import("./contact/crash-recovery-dialog").then((module) => module.CrashRecoveryDialog));

/** What is drawn only once asked for, fetched at the shell's first idle moment so it opens at once. */
export const openedViews = [
  NowPlayingView.loader,
  KaraokeView.loader,
  LyricsPanel.loader,
  TrackInspector.loader,
  LaterPlacedVisualizer.loader,
  ContactPanel.loader,
  ...laterDialogs,
  partLoader(fetchCompactPlayers),
] as const;
