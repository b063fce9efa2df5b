// The root route: keeps the language and the default compact layout in step with the settings,
// feeds the scan store, hydrates the layout mode, follows the catalogue, collections and
// settings events, and decides what the page shows: the first-run wizard, or the full window's
// shell with its always-mounted hosts, kept hidden under a compact player.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Outlet, useRouter } from "@tanstack/react-router";
import { Activity, memo, useEffect, useRef } from "react";
import { useStore } from "zustand";

import { CompactPlayer } from "../compact/compact-player";
import { appEvents, subscribeEvent } from "../ipc/app-events";
import { presentDropFailure } from "../ipc/drop-failure";
import { invalidateAfterScan, subscribeEffects } from "../ipc/event-effects";
import { defaultMiniFor, isCompactLayout, layoutModeStore } from "../ipc/layout-mode-store";
import { libraryScanStore } from "../ipc/library-scan-store";
import { onboardingStore } from "../ipc/onboarding-store";
import { playerStore } from "../ipc/player-store";
import { queryKeys } from "../ipc/query-keys";
import { useSettingsGroupValue } from "../ipc/settings-query";
import { KaraokeStore } from "../lyrics/lyrics-stores";
import { nowPlayingOverlayStore } from "../now-playing/now-playing-overlay-store";
import { ShortcutsHost } from "../shortcuts/shortcuts-host";
import { ShortcutsOverlay } from "../shortcuts/shortcuts-overlay";
import { DragLayer } from "../ui/drag-layer";
import { usePreloadAtIdle } from "../ui/idle-part";
import { PlayerBar } from "../player/player-bar";
import { CommandPalette } from "../palette/command-palette";
import { SearchPaletteProviders } from "../palette/search-providers";
import {
  KaraokeView,
  LabelPickerHost,
  LyricsEditorDialog,
  MetadataEditDialogHost,
  NowPlayingView,
  OnboardingWizard,
  OnlineLyricsDialog,
  openedViews,
  PlaylistImportHost,
  PlaylistPickerHost,
  SmartPlaylistEditorHost,
} from "./later-parts";
import { useLanguageSync } from "./language-sync";
import { libraryPathOptions } from "../ipc/library-path-query";
import { RouteTransition } from "./routes/route-transition";
import { preloadRoutesWhenIdle } from "./routes/idle-preload";
import { installSideButtons } from "./routes/side-buttons";
import { AppShell } from "./shell/app-shell";

const blank = <div className="min-h-screen bg-background" />;

function useRootSubscriptions(): void {
  const client = useQueryClient();
  useEffect(() => libraryScanStore.getState().init(), []);
  useEffect(() => {
    void layoutModeStore.getState().hydrate();
  }, []);
  useEffect(() => {
    const context = { client, player: playerStore, scan: libraryScanStore, now: () => performance.now() };
    const stopEffects = subscribeEffects(context, ["libraryChanged", "collectionsChanged", "settingsChanged"]);
    const stopScan = subscribeEvent(appEvents.libraryScanComplete, () => invalidateAfterScan(client));
    void client.invalidateQueries({ queryKey: queryKeys.settings() });
    return () => {
      stopEffects();
      stopScan();
    };
  }, [client]);
}

/** Back in the full window from a compact player, the focus goes to the top bar's "Mini player". */
function useFocusBackOnFullWindow(compact: boolean): void {
  const wasCompact = useRef(compact);
  useEffect(() => {
    if (wasCompact.current && !compact) {
      document.querySelector<HTMLElement>('[data-zuno="top-bar"] button[aria-keyshortcuts="Control+Shift+M"]')?.focus({ preventScroll: true });
    }
    wasCompact.current = compact;
  }, [compact]);
}

export function AppRoot() {
  const general = useSettingsGroupValue("general");
  const compactStart = general?.compactStart;
  useLanguageSync(general?.language);
  useEffect(() => layoutModeStore.getState().setDefaultMini(defaultMiniFor(compactStart)), [compactStart]);
  useRootSubscriptions();
  // A compact layout closes the now-playing view and the karaoke view. The page draws the layout
  // it shows, which on the way back stays the compact player until the window has its size.
  const layout = useStore(layoutModeStore, (state) => state.shown);
  const compact = isCompactLayout(layout);
  useEffect(() => {
    if (!compact) return;
    nowPlayingOverlayStore.getState().hide();
    KaraokeStore.getState().hide();
  }, [compact]);
  useFocusBackOnFullWindow(compact);
  // Read here, outside the hidden tree: a hidden tree's store subscriptions are disconnected, so
  // the overlays closed by a switch to a compact player would stay in the page until it shows.
  const nowPlayingOpen = useStore(nowPlayingOverlayStore, (state) => state.open);
  const karaoke = useStore(KaraokeStore, (state) => state.open);

  const router = useRouter();
  useEffect(() => installSideButtons(router.history), [router]);
  useEffect(() => preloadRoutesWhenIdle(router), [router]);

  const libraryPath = useQuery(libraryPathOptions());
  const settled = libraryPath.isSuccess || libraryPath.isError;
  const path = libraryPath.isSuccess ? libraryPath.data : null;
  const onboarding = useStore(onboardingStore, (state) => state.active);
  useEffect(() => {
    if (settled && !path) onboardingStore.getState().open();
  }, [settled, path]);

  if (!settled) return blank;
  // The page's one drag-and-drop layer, so every screen, the sidebar and the queue share one drag
  // at a time; the page is drawn once the kit's module is in (fetched since the page started).
  return (
    <DragLayer fallback={blank} onDropFailure={presentDropFailure}>
      {!path || onboarding ? (
        // The first-run wizard (no library folder, or asked for again) takes the shell's place.
        <main data-view="onboarding" className="min-h-screen bg-background text-foreground">
          <OnboardingWizard />
        </main>
      ) : (
        // A compact player shows over the full window's shell, which stays mounted but hidden:
        // its screens keep their state and come back without being built again, while the hidden
        // tree's effects are stopped (its shortcuts, palette sections, subscriptions and timers),
        // it takes no focus and its live regions are silent.
        <>
          {compact && (
            // Only the keyboard dispatcher comes with the compact player.
            <div data-view="compact" className="h-full">
              <CompactPlayer layout={layout} />
              <ShortcutsHost />
            </div>
          )}
          <Activity mode={compact ? "hidden" : "visible"}>
            <FullWindow nowPlayingOpen={nowPlayingOpen} karaoke={karaoke} />
          </Activity>
        </>
      )}
    </DragLayer>
  );
}

/** The full window's shell and its always-mounted hosts. Memoized on its two flags, so a switch
 * between it and a compact player only hides or shows it: its components are not drawn again,
 * and only their effects stop and start. */
const FullWindow = memo(function FullWindow({ nowPlayingOpen, karaoke }: { nowPlayingOpen: boolean; karaoke: boolean }) {
  usePreloadAtIdle(openedViews);
  return (
    <div data-view="shell" className="h-full">
      <AppShell playerBar={<PlayerBar />}>
        <RouteTransition>
          <Outlet />
        </RouteTransition>
      </AppShell>
      <ShortcutsHost />
      <ShortcutsOverlay />
      <CommandPalette />
      <SearchPaletteProviders />
      <LabelPickerHost />
      <PlaylistPickerHost />
      <SmartPlaylistEditorHost />
      <PlaylistImportHost />
      {nowPlayingOpen && <NowPlayingView />}
      <LyricsEditorDialog />
      <OnlineLyricsDialog />
      <MetadataEditDialogHost />
      {karaoke && <KaraokeView />}
    </div>
  );
});
