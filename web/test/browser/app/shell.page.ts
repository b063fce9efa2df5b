// The full window's shell on the product page against the fake core: the title bar and its
// window buttons, the sidebar and side panel shortcuts, the resize handles, and the core
// shortcuts' seek, volume and mute.
import type { Page } from "@playwright/test";

import { loadContract } from "../../contract";
import type { EngineStateDTO } from "../../../ipc/generated/wire-types";
import { defaultFakeState } from "../../fake-core/records";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";

const topBar = "[data-zuno=top-bar]";
const sidebarHandle = '[data-zuno=resize-handle][aria-label="Resize the sidebar"]';
const panelHandle = '[data-zuno=resize-handle][aria-label="Resize the side panel"]';

async function openShell(page: Page, product: string) {
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=app-shell]")).toBeVisible();
}

const callsOf = async (fake: FakeCoreControl, command: string) => (await fake.calls()).filter((call) => call.command === command);

/** The layout groups `update_settings` was sent, in order. */
const layoutWrites = async (fake: FakeCoreControl) =>
  (await callsOf(fake, "update_settings"))
    .map((call) => call.args.update as { group: string; value: Record<string, unknown> })
    .filter((update) => update.group === "layout")
    .map((update) => update.value);

const widthOf = async (page: Page, selector: string) => (await page.locator(selector).boundingBox())?.width;

test.describe("the title bar", () => {
  test("a double click on its empty part toggles maximize; a press on a button starts no drag", async ({ page, fake, product }) => {
    await openShell(page, product);
    const maximize = page.locator("[data-zuno=window-controls] [data-zuno-part=maximize]");
    await expect(maximize).toHaveAccessibleName("Maximize");
    await expect(page.locator("[data-zuno=window-controls]")).toHaveAttribute("data-platform", "other");

    await page.locator(`${topBar} [data-zuno=history-buttons] button`).last().click();
    expect(await callsOf(fake, "window_start_drag")).toHaveLength(0);

    // The middle holds the search button: the empty part just left of it.
    const bar = await page.locator(topBar).boundingBox();
    const search = await page.locator(`${topBar} [data-zuno-part=search]`).boundingBox();
    await page.mouse.dblclick((search?.x ?? 0) - 8, (bar?.y ?? 0) + (bar?.height ?? 0) / 2);
    await expect.poll(async () => (await callsOf(fake, "window_toggle_maximize")).length).toBe(1);
    // The reply is the new state.
    await expect(maximize).toHaveAccessibleName("Restore");
    // The first press of the two started a drag, while the button was down.
    expect(await callsOf(fake, "window_start_drag")).toHaveLength(1);
  });

  test.describe("with settings of its own", () => {
    test.use({ seed: false });

    const rows = [
      { why: "buttons on the right read minimize, maximize, close", left: false, order: ["minimize", "maximize", "close"] },
      { why: "windowControlsLeft reverses them and puts them first", left: true, order: ["close", "maximize", "minimize"] },
    ];
    for (const row of rows) {
      test(row.why, async ({ page, fake, product }) => {
        await startWith(page, fake, settingsWith({ general: { windowControlsLeft: row.left } }));
        await openShell(page, product);
        await expect(page.locator("[data-zuno=window-controls] button")).toHaveCount(3);
        const parts = await page.locator("[data-zuno=window-controls] button").evaluateAll((buttons) => buttons.map((b) => b.getAttribute("data-zuno-part")));
        expect(parts).toEqual(row.order);
        const first = await page.locator(`${topBar} > *`).first().getAttribute("data-zuno");
        expect(first).toBe(row.left ? "window-controls" : "history-buttons");
      });
    }

    test("the native title bar has no window buttons and starts no drag", async ({ page, fake, product }) => {
      await startWith(page, fake, settingsWith({ general: { nativeTitleBar: true } }));
      await openShell(page, product);
      await expect(page.locator(topBar)).toHaveAttribute("data-title-bar", "native");
      await expect(page.locator("[data-zuno=window-controls]")).toHaveCount(0);
      await page.locator(topBar).dblclick({ position: { x: 400, y: 10 } });
      expect(await callsOf(fake, "window_start_drag")).toHaveLength(0);
      expect(await callsOf(fake, "window_toggle_maximize")).toHaveLength(0);
    });

    test("before the settings load: the custom bar without buttons, and Ctrl+B and the handles write nothing", async ({ page, fake, product }) => {
      await fake.beforeLoad("hold", "get_settings");
      await openShell(page, product);
      await expect(page.locator(topBar)).toHaveAttribute("data-title-bar", "custom");
      await expect(page.locator("[data-zuno=window-controls]")).toHaveCount(0);

      await page.keyboard.press("Control+b");
      await page.locator(sidebarHandle).focus();
      await page.keyboard.press("End");
      await expect(page.locator("[data-zuno=sidebar]")).toHaveAttribute("data-collapsed", "false");
      expect(await callsOf(fake, "update_settings")).toHaveLength(0);

      await fake.release("get_settings");
      await expect(page.locator("[data-zuno=window-controls]")).toBeVisible();
    });
  });
});

test("the sidebar marks the entry the path lies under, shows the Liked count and the scan's percent", async ({ page, fake, product }) => {
  await fake.beforeLoad("reply", "favorites_counts", { tracks: 1234, albums: 0, artists: 0 });
  await page.goto(`${product}/albums/12`);
  const sidebar = page.locator("[data-zuno=sidebar]");
  await expect(sidebar.locator("[aria-current=page]")).toHaveText("Albums");
  await expect(sidebar.locator("[data-zuno-part=badge]")).toHaveText("1,234");
  await expect(page.locator("[data-zuno=scan-progress-chip]")).toHaveCount(0);
  await fake.emit("library:scan-progress", { phase: "reading", processed: 50, total: 200 });
  await expect(page.locator("[data-zuno=scan-progress-chip]")).toHaveText("Scanning your library… 25%");
});

test.describe("the panel and sidebar shortcuts", () => {
  test("Ctrl+I on the queue switches the panel to info; on info it closes the panel", async ({ page, fake, product }) => {
    await openShell(page, product);
    await expect(page.locator("[data-zuno=right-panel] [role=tab][aria-selected=true]")).toHaveText("Queue");
    await page.keyboard.press("Control+i");
    await expect(page.locator("[data-zuno=right-panel] [role=tab][aria-selected=true]")).toHaveText("Info");
    await page.keyboard.press("Control+i");
    await expect(page.locator("[data-zuno=right-panel]")).toHaveCount(0);
    expect((await layoutWrites(fake)).map(({ rightPanelOpen, rightPanelTab }) => ({ rightPanelOpen, rightPanelTab }))).toEqual([
      { rightPanelOpen: true, rightPanelTab: "info" },
      { rightPanelOpen: false, rightPanelTab: "info" },
    ]);
  });

  test("Ctrl+B sets the sidebar to 64 px, removes its handle and writes sidebarCollapsed once", async ({ page, fake, product }) => {
    await openShell(page, product);
    await expect(page.locator(sidebarHandle)).toHaveCount(1);
    await page.keyboard.press("Control+b");
    await expect(page.locator("[data-zuno=sidebar]")).toHaveAttribute("data-collapsed", "true");
    expect(await widthOf(page, "[data-zuno=sidebar-slot]")).toBe(64);
    await expect(page.locator(sidebarHandle)).toHaveCount(0);
    const writes = await layoutWrites(fake);
    expect(writes.map((value) => value.sidebarCollapsed)).toEqual([true]);
    // The whole group is written, from the settings as held.
    expect(Object.keys(writes[0] ?? {}).sort()).toEqual(Object.keys((loadContract().settings as SettingsGroups).layout ?? {}).sort());
  });
});

test.describe("the resize handles", () => {
  test.describe("with a stored width outside the bounds", () => {
    test.use({ seed: false });
    test("a stored sidebarWidth of 500 is used as stored, the column at most 25vw; the first key clamps it", async ({ page, fake, product }) => {
      await startWith(page, fake, settingsWith({ layout: { sidebarWidth: 500 } }));
      await openShell(page, product);
      const viewport = page.viewportSize()?.width ?? 0;
      expect(await widthOf(page, "[data-zuno=sidebar-slot]")).toBeCloseTo(Math.min(500, viewport / 4), 0);
      await expect(page.locator(sidebarHandle)).toHaveAttribute("aria-valuenow", "500");
      await page.locator(sidebarHandle).focus();
      await page.keyboard.press("ArrowLeft");
      expect((await layoutWrites(fake)).map((value) => value.sidebarWidth)).toEqual([360]);
    });
  });

  test("a drag shows its width locally and writes once, on release; then Enter, Home, End and Shift+ArrowLeft", async ({ page, fake, product }) => {
    await openShell(page, product);
    // The splash covers the window for its first seconds and would take the pointer.
    await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 10_000 });
    const handle = await page.locator(sidebarHandle).boundingBox();
    const x = (handle?.x ?? 0) + (handle?.width ?? 0) / 2;
    const y = (handle?.y ?? 0) + (handle?.height ?? 0) / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 20, y, { steps: 4 });
    await page.mouse.move(x + 40, y, { steps: 4 });
    await expect.poll(() => widthOf(page, "[data-zuno=sidebar-slot]")).toBe(280);
    expect(await layoutWrites(fake)).toEqual([]);
    await page.mouse.up();
    await expect.poll(async () => (await layoutWrites(fake)).length).toBe(1);

    await page.locator(sidebarHandle).focus();
    // Pressed back to back: each key steps from the width shown, though earlier writes are still
    // landing.
    for (const key of ["Enter", "Home", "End", "Shift+ArrowLeft"]) await page.keyboard.press(key);
    await expect.poll(async () => (await layoutWrites(fake)).map((value) => value.sidebarWidth)).toEqual([280, 240, 180, 360, 296]);
    await expect(page.locator(sidebarHandle)).toHaveAttribute("aria-valuenow", "296");
  });

  test("ArrowRight widens the sidebar and narrows the panel; in a right-to-left document the signs swap", async ({ page, fake, product }) => {
    await openShell(page, product);
    const pressRight = async (handle: string) => {
      await page.locator(handle).focus();
      await page.keyboard.press("ArrowRight");
    };
    await pressRight(sidebarHandle);
    await pressRight(panelHandle);
    await page.evaluate(() => document.documentElement.setAttribute("dir", "rtl"));
    await pressRight(sidebarHandle);
    await pressRight(panelHandle);
    await expect
      .poll(async () => (await layoutWrites(fake)).map((value) => [value.sidebarWidth, value.rightPanelWidth]))
      .toEqual([
        [256, 340],
        [256, 324],
        [240, 324],
        [240, 340],
      ]);
  });
});

test.describe("the core shortcuts", () => {
  const engine = (changes: Partial<EngineStateDTO>): EngineStateDTO => ({ ...defaultFakeState().engineState, ...changes });

  /** Opens the page on a running clock, then stops it and hands the player this engine state. */
  async function openWithEngine(page: Page, fake: FakeCoreControl, product: string, state: EngineStateDTO) {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openShell(page, product);
    await expect.poll(async () => (await callsOf(fake, "get_audio_state")).length).toBe(1);
    await page.clock.pauseAt(new Date("2026-01-02T03:05:05Z"));
    await fake.emit("audio:state-changed", state);
  }

  test("a seek key goes 5 s from the extrapolated position, clamped at both ends", async ({ page, fake, product }) => {
    // No row for the track: the player bar stays away.
    await fake.beforeLoad("reply", "tracks_by_ids", []);
    await openWithEngine(page, fake, product, engine({ status: "playing", currentTrackId: 7, positionMs: 1000, durationMs: 20_000 }));
    const steps: [number, string][] = [
      [6000, "Shift+ArrowLeft"],
      [0, "Shift+ArrowLeft"],
      [12_000, "Shift+ArrowRight"],
      [4000, "Shift+ArrowRight"],
    ];
    for (const [wait, key] of steps) {
      await page.clock.runFor(wait);
      await page.keyboard.press(key);
    }
    await expect.poll(async () => (await callsOf(fake, "seek_to")).map((call) => call.args.positionMs)).toEqual([2000, 0, 17_000, 20_000]);
  });

  const volumeRows = [
    {
      why: "Ctrl+ArrowUp stops at 1; M at 0.4 mutes and M again restores 0.4",
      steps: [
        { volume: 0.98, keys: ["Control+ArrowUp", "Control+ArrowUp"] },
        { volume: 0.4, keys: ["m", "m"] },
      ],
      sent: [1, 1, 0, 0.4],
    },
    { why: "M at 0 with nothing remembered sets 1", steps: [{ volume: 0, keys: ["m"] }], sent: [1] },
  ];
  for (const row of volumeRows) {
    test(row.why, async ({ page, fake, product }) => {
      await openWithEngine(page, fake, product, engine({}));
      for (const step of row.steps) {
        await fake.emit("audio:state-changed", engine({ volume: step.volume }));
        for (const key of step.keys) await page.keyboard.press(key);
      }
      await expect.poll(async () => (await callsOf(fake, "set_volume")).map((call) => call.args.volume)).toEqual(row.sent);
    });
  }
});
