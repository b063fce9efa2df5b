// The shell's keyboard actions: the sidebar and the side panel, its tabs, the queue view, back
// and forward, showing, closing and making fullscreen the now-playing view, and the fullscreen
// lyrics.
import { useQueryClient } from "@tanstack/react-query";
import { useRouter } from "@tanstack/react-router";

import { playerStore } from "../../ipc/player-store";
import { prefetchTrackLyrics } from "../../lyrics/track-lyrics-query";
import { KaraokeStore } from "../../lyrics/lyrics-stores";
import { nowPlayingOverlayStore } from "../../now-playing/now-playing-overlay-store";
import type { ShortcutAction } from "../../shortcuts/shortcut-registry";
import { useShortcutActions } from "../../shortcuts/use-shortcut-actions";
import { panelTabToggle, type PanelTab, type ShellLayout, type ShellLayoutSetter } from "./shell-layout";

const label = (name: string) => `components.shortcuts.actions.${name}`;

/** The now-playing view is open and no other modal dialog is. */
function nowPlayingAlone(): boolean {
  if (!nowPlayingOverlayStore.getState().open) return false;
  const modals = Array.from(document.querySelectorAll('[aria-modal="true"]'));
  return modals.length > 0 && modals.every((modal) => modal.getAttribute("data-zuno") === "now-playing");
}

export function useShellShortcuts(layout: ShellLayout, setLayout: ShellLayoutSetter): void {
  const router = useRouter();
  const client = useQueryClient();
  const showTab = (tab: PanelTab) => () => {
    setLayout(panelTabToggle(layout, tab));
  };
  // Opening the Lyrics tab reads the song's lyrics from the key on: the answer is back while the
  // panel's first render and the shell's new layout run, not asked for only after them.
  const showLyrics = () => {
    const change = panelTabToggle(layout, "lyrics");
    if (change.rightPanelOpen === true) prefetchTrackLyrics(client, playerStore.getState().currentTrackId);
    setLayout(change);
  };
  const actions: ShortcutAction[] = [
    {
      id: "view.toggle_sidebar",
      label: label("toggle_sidebar"),
      group: "view",
      scope: "app",
      defaultBindings: ["Ctrl+B"],
      run: () => {
        setLayout({ sidebarCollapsed: !layout.sidebarCollapsed });
      },
    },
    {
      id: "view.toggle_right_panel",
      label: label("toggle_right_panel"),
      group: "view",
      scope: "app",
      defaultBindings: ["Ctrl+."],
      run: () => {
        setLayout({ rightPanelOpen: !layout.rightPanelOpen });
      },
    },
    { id: "view.show_queue", label: label("show_queue"), group: "view", scope: "app", defaultBindings: [], run: showTab("queue") },
    {
      id: "view.open_queue_view",
      label: label("open_queue_view"),
      group: "navigation",
      scope: "app",
      defaultBindings: [],
      run: () => router.navigate({ to: "/queue" as never }),
    },
    { id: "view.show_lyrics", label: label("show_lyrics"), group: "view", scope: "app", defaultBindings: ["Ctrl+L"], run: showLyrics },
    {
      id: "view.toggle_karaoke",
      label: label("toggle_karaoke"),
      group: "view",
      scope: "app",
      defaultBindings: ["Ctrl+Shift+L"],
      run: () => KaraokeStore.getState().toggle(),
    },
    {
      id: "view.close_karaoke",
      label: label("toggle_karaoke"),
      group: "view",
      scope: "dialog",
      defaultBindings: ["Ctrl+Shift+L"],
      isEnabled: () => KaraokeStore.getState().open,
      run: () => KaraokeStore.getState().hide(),
    },
    { id: "view.show_info", label: label("show_info"), group: "view", scope: "app", defaultBindings: ["Ctrl+I"], run: showTab("info") },
    {
      id: "view.toggle_now_playing",
      label: label("toggle_now_playing"),
      group: "view",
      scope: "app",
      defaultBindings: ["Ctrl+Shift+N"],
      run: () => nowPlayingOverlayStore.getState().toggle(),
    },
    {
      id: "view.close_now_playing",
      label: label("toggle_now_playing"),
      group: "view",
      scope: "dialog",
      defaultBindings: ["Ctrl+Shift+N"],
      isEnabled: nowPlayingAlone,
      run: () => nowPlayingOverlayStore.getState().hide(),
    },
    {
      id: "view.now_playing_fullscreen",
      label: label("now_playing_fullscreen"),
      group: "view",
      scope: "dialog",
      defaultBindings: ["F"],
      isEnabled: nowPlayingAlone,
      run: () => nowPlayingOverlayStore.getState().toggleFullscreen(),
    },
    {
      id: "navigation.back",
      label: label("go_back"),
      group: "navigation",
      scope: "app",
      defaultBindings: ["Alt+ArrowLeft"],
      run: () => router.history.back(),
    },
    {
      id: "navigation.forward",
      label: label("go_forward"),
      group: "navigation",
      scope: "app",
      defaultBindings: ["Alt+ArrowRight"],
      run: () => router.history.forward(),
    },
  ];
  useShortcutActions(actions);
}
