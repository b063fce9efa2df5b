// The listening history and health report a page test starts with, set on the fake core before
// the page's first request.
import type { Page } from "@playwright/test";

import type { FakeCore } from "../../fake-core/fake-core";
import type { FakePlay } from "../../fake-core/time-machine";
import type { FakeHealth } from "../../fake-core/library-health";

export interface ListeningScene {
  tracks?: number;
  /** Plays as [track id, days before now, hour of that local day]. */
  plays?: [number, number, number][];
  health?: Partial<FakeHealth>;
}

export async function listeningScene(page: Page, scene: ListeningScene) {
  await page.addInitScript((s: ListeningScene) => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
    state.trackLibrary.count = s.tracks ?? 0;
    const today = new Date();
    state.history.plays = (s.plays ?? []).map(([trackId, daysBack, hour]): FakePlay => ({
      trackId,
      startedAt: new Date(today.getFullYear(), today.getMonth(), today.getDate() - daysBack, hour, 15).getTime(),
      playedMs: 180_000,
    }));
    Object.assign(state.health, s.health ?? {});
  }, scene);
}
