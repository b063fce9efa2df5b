// The shortcut dispatcher and overlay over a handful of actions that log what ran, with a text
// field, a button, a list region, a menu region and two kinds of modal to press keys in.
import { useEffect, useState } from "react";

import { ShortcutDispatcher } from "../../shortcuts/shortcut-dispatcher";
import { shortcutRegistry, type ShortcutAction } from "../../shortcuts/shortcut-registry";
import { ShortcutsOverlay } from "../../shortcuts/shortcuts-overlay";
import { useShortcutActions } from "../../shortcuts/use-shortcut-actions";
import { GalleryLog, useGalleryLog } from "./gallery-log";

const label = (name: string) => `components.shortcuts.actions.${name}`;

function actions(log: (line: string) => void): ShortcutAction[] {
  const action = (id: string, name: string, rest: Omit<ShortcutAction, "id" | "label" | "run">): ShortcutAction => ({
    id,
    label: label(name),
    ...rest,
    run: () => log(id),
  });
  return [
    action("selection.all", "list_select_all", { group: "selection", scope: "list", defaultBindings: ["Ctrl+A"] }),
    action("view.sidebar", "toggle_sidebar", { group: "view", scope: "app", defaultBindings: ["Ctrl+B"] }),
    action("playback.toggle", "playback_toggle", { group: "playback", scope: "app", defaultBindings: ["Space"] }),
    action("playback.mute", "playback_mute", { group: "playback", scope: "app", defaultBindings: ["M"] }),
    action("playback.seek", "playback_seek_forward", { group: "playback", scope: "app", defaultBindings: ["Shift+ArrowRight"], allowRepeat: true }),
    action("playback.like", "playback_like", { group: "playback", scope: "app", defaultBindings: ["L"] }),
    action("list.like", "list_like_selection", { group: "selection", scope: "list", defaultBindings: ["L"] }),
    action("navigation.home", "go_home", { group: "navigation", scope: "app", defaultBindings: [] }),
    action("view.close", "toggle_now_playing", { group: "view", scope: "dialog", defaultBindings: ["Ctrl+Shift+N"] }),
    {
      id: "general.failing",
      label: label("open_palette"),
      group: "general",
      scope: "app",
      defaultBindings: ["F"],
      run: () => {
        throw new Error("the action failed");
      },
    },
  ];
}

function Actions({ log }: { log: (line: string) => void }) {
  useShortcutActions(actions(log));
  return null;
}

/** Registered after the dispatcher: tells whether the last key press was consumed. */
function KeyRecorder() {
  const [last, setLast] = useState("");
  useEffect(() => {
    const record = (event: KeyboardEvent) => setLast(`${event.key} ${event.defaultPrevented ? "consumed" : "left"}`);
    window.addEventListener("keydown", record);
    return () => window.removeEventListener("keydown", record);
  }, []);
  return <p id="last-key">{last}</p>;
}

export function ShortcutsRow() {
  const [lines, log] = useGalleryLog();
  const [modal, setModal] = useState<"none" | "plain" | "playback">("none");
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 8, padding: 16 }}>
      <ShortcutDispatcher />
      <KeyRecorder />
      <Actions log={log} />
      <ShortcutsOverlay />
      <input id="field" aria-label="Field" />
      <button data-zuno="button" id="press" onClick={() => log("button pressed")}>
        press
      </button>
      <div id="list" data-shortcut-scope="list" tabIndex={0}>
        list
      </div>
      <div role="menu" id="menu-region" tabIndex={0}>
        menu
      </div>
      <p id="plain-space" tabIndex={-1}>
        elsewhere
      </p>
      <button data-zuno="button" id="modal-plain" onClick={() => setModal("plain")}>
        plain modal
      </button>
      <button data-zuno="button" id="modal-playback" onClick={() => setModal("playback")}>
        playback modal
      </button>
      <button data-zuno="button" id="modal-none" onClick={() => setModal("none")}>
        no modal
      </button>
      <button
        data-zuno="button"
        id="unbind-mute"
        onClick={() => shortcutRegistry.getState().setOverrides(new Map([["playback.mute", []]]))}
      >
        unbind mute
      </button>
      {modal !== "none" && <div aria-modal="true" data-shortcuts={modal === "playback" ? "playback" : undefined} id="modal" />}
      <GalleryLog lines={lines} />
    </div>
  );
}
