// A complete settings object for Vitest tests: the nine groups with a few keys each, enough to
// see which group a write replaced and what it kept.
import type { Settings } from "../../ipc/wire-types";

export function settingsFixture(): Settings {
  return {
    general: { language: "en", shortcutBindings: {}, compactStart: "last_used" },
    playback: { gaplessEnabled: true },
    audio: { eqEnabled: false },
    library: { path: "/music" },
    appearance: { showRatings: false },
    layout: { sidebarCollapsed: false, rightPanelOpen: true, homeOrder: ["recent", "liked"], trackViews: [{ id: "v1" }] },
    lyrics: { fontSize: "medium" },
    online: { enabled: false },
    advanced: { logLevel: "info" },
  } as unknown as Settings;
}
