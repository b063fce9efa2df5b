// The compact players on the product page against the fake core: entering and leaving them with
// Ctrl+Shift+M and the top bar's "Mini player", what the keyboard still does there, the order of
// the core's layout calls, a refused switch, the frame's drag and double-click rules, the window
// buttons' cycle, the empty state and the keyboard path through a player.
import type { Locator, Page } from "@playwright/test";

import type { FakeCore } from "../../fake-core/fake-core";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";

const player = (page: Page) => page.locator("[data-zuno=mini-player]");
const shell = (page: Page) => page.locator("[data-zuno=app-shell]");
const windowButton = (page: Page, name: string) => page.locator("[data-zuno=mini-window-buttons]").getByRole("button", { name, exact: true });
const layoutCalls = async (fake: FakeCoreControl) => (await fake.argsOf("set_layout_mode")).map((args) => args.mode);
const callCount = async (fake: FakeCoreControl, command: string) => (await fake.argsOf(command)).length;

/** The product page over a library of three tracks, the first one paused at 5 s of 200 s (or no
 * track at all). */
async function openPage(page: Page, fake: FakeCoreControl, product: string, { tracks = 3, path = "/tracks" } = {}) {
  await page.addInitScript((n) => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
    core.state.trackLibrary.count = Math.max(n, 1);
    if (n === 0) return;
    core.seedQueue(
      Array.from({ length: n }, (_, i) => i + 1),
      0,
    );
    core.state.engineState = { ...core.state.engineState, status: "paused", positionMs: 5_000, durationMs: 200_000 };
  }, tracks);
  await fake.beforeLoad("reply", "toggle_play", null);
  await page.goto(`${product}${path}`);
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  await expect(shell(page)).toBeVisible();
}

/** The shell's elements, attributes and texts in document order, with the page's address. */
function shellShape(page: Page) {
  return shell(page).evaluate((root) => {
    const parts: string[] = [];
    const walk = (node: Node) => {
      if (node instanceof Element) {
        parts.push(`<${node.tagName} ${Array.from(node.attributes, (one) => `${one.name}="${one.value}"`).join(" ")}>`);
        node.childNodes.forEach(walk);
        parts.push(`</${node.tagName}>`);
      } else if (node.nodeType === Node.TEXT_NODE) parts.push(node.textContent ?? "");
    };
    walk(root);
    return { markup: parts.join(""), url: location.href };
  });
}

async function enterBar(page: Page) {
  await page.keyboard.press("Control+Shift+M");
  await expect(player(page)).toHaveAttribute("data-layout", "miniBar");
}

/** Whether a press on `target` (left, then taken away again) starts a window drag. */
async function pressStartsDrag(fake: FakeCoreControl, target: Locator): Promise<boolean> {
  const before = await callCount(fake, "window_start_drag");
  await target.dispatchEvent("mousedown", { button: 0, detail: 1 });
  // The frame calls the core from inside the press's own handler.
  await target.page().evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  return (await callCount(fake, "window_start_drag")) > before;
}

test.describe("entering and leaving", () => {
  test("Ctrl+Shift+M turns the Tracks screen into the bar player, and back", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await enterBar(page);
    expect(await layoutCalls(fake)).toEqual(["miniBar"]);
    await expect(shell(page)).toBeHidden();
    // The focus waits on the play button.
    await expect(player(page).getByRole("button", { name: "Play", exact: true })).toBeFocused();
    await expect(player(page).locator("[data-zuno=mini-track-info]")).toContainText("Track 1");

    await page.keyboard.press("Control+Shift+M");
    await expect(shell(page)).toBeVisible();
    await expect(player(page)).toHaveCount(0);
    expect(await layoutCalls(fake)).toEqual(["miniBar", "full"]);
    await expect(page).toHaveURL(/\/tracks(\?|$)/);
    // The focus is back on the button that opens the players.
    await expect(page.locator("[data-zuno=top-bar]").getByRole("button", { name: "Mini player" })).toBeFocused();
  });

  test("the shell waits hidden under the bar player: out of reach while there, and back as it was left", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    const filter = page.locator("[data-zuno=track-list-toolbar] [data-zuno-part=filter]");
    await filter.fill("Track 2");
    await enterBar(page);
    await expect(shell(page)).toBeHidden();
    // Nothing of it is in the page's accessible tree (so its live regions are silent too).
    await expect(page.getByRole("button", { name: "Mini player" })).toHaveCount(0);
    await expect(page.getByRole("navigation", { name: "Main navigation" })).toHaveCount(0);
    await expect(page.getByRole("textbox")).toHaveCount(0);
    // Tab walks the player alone.
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press("Tab");
      expect(await page.evaluate(() => document.activeElement?.closest("[data-zuno=mini-player]") !== null || document.activeElement === document.body)).toBe(true);
    }
    await page.keyboard.press("Control+Shift+M");
    await expect(shell(page)).toBeVisible();
    await expect(filter).toHaveValue("Track 2");
  });

  test("a round trip through the bar player keeps the screen's address, its scroll place and its selection", async ({ page, fake, product }) => {
    await openPage(page, fake, product, { tracks: 400, path: "/tracks?sort=title&dir=desc" });
    const table = page.locator("[data-zuno=track-table]");
    const row = (index: number) => page.locator(`[data-zuno=track-row][data-index="${index}"]`);
    await expect(row(0)).toBeVisible();
    await table.evaluate((box) => (box.scrollTop = 120 * 52));
    await row(125).click();
    await row(127).click({ modifiers: ["Shift"] });
    const before = {
      url: page.url(),
      top: await table.evaluate((box) => box.scrollTop),
      selected: await page.locator("[data-zuno=track-row][aria-selected=true]").evaluateAll((rows) => rows.map((one) => one.getAttribute("data-index"))),
    };
    expect(before.top).toBeGreaterThan(0);
    expect(before.selected).toEqual(["125", "126", "127"]);

    for (let trip = 0; trip < 2; trip++) {
      await enterBar(page);
      await expect(shell(page)).toBeHidden();
      await page.keyboard.press("Control+Shift+M");
      await expect(shell(page)).toBeVisible();
      expect(page.url()).toBe(before.url);
      await expect.poll(() => table.evaluate((box) => box.scrollTop)).toBe(before.top);
      await expect(row(125)).toBeInViewport();
      expect(await page.locator("[data-zuno=track-row][aria-selected=true]").evaluateAll((rows) => rows.map((one) => one.getAttribute("data-index")))).toEqual(before.selected);
    }
    // The selection still answers the keyboard as it did before the trips.
    await row(127).click();
    await page.keyboard.press("Shift+ArrowDown");
    await expect(page.locator("[data-zuno=track-row][aria-selected=true]")).toHaveCount(2);
  });

  test("back from the bar player the shell's first frame is drawn at the window's full size, and the screen is as it was", async ({ page, fake, product }) => {
    const full = page.viewportSize();
    if (!full) throw new Error("the page has no viewport size");
    // The core's resize, as the window reaches the page: the viewport takes the layout's size a
    // moment after the core answers.
    await page.exposeFunction("__zunoTestResize", (mode: string) => page.setViewportSize(mode === "full" ? full : { width: 380, height: 84 }));
    await openPage(page, fake, product);
    await page.evaluate(() => {
      const scope = window as unknown as { __ZUNO_FAKE__: { core: FakeCore }; __zunoTestResize: (mode: string) => Promise<void> };
      let lastMini = "miniBar";
      scope.__ZUNO_FAKE__.core.reply("set_layout_mode", ({ mode }) => {
        if (mode !== "full") lastMini = mode;
        void scope.__zunoTestResize(mode);
        return { mode, lastMini: lastMini as typeof mode };
      });
    });
    const filter = page.locator("[data-zuno=track-list-toolbar] [data-zuno-part=filter]");
    await filter.fill("Track 2");
    await expect(page).toHaveURL(/q=Track\+2/);
    await expect(page.locator("[data-zuno=track-row]")).toHaveCount(1);
    // Off the field, whose description is there only while it has focus.
    await filter.blur();
    const before = await shellShape(page);

    await enterBar(page);
    await expect.poll(() => page.evaluate(() => [window.innerWidth, window.innerHeight])).toEqual([380, 84]);
    // Every frame from the key on, until the first one that draws the shell.
    await page.evaluate(() => {
      const frames: { shell: boolean; player: boolean; width: number; height: number }[] = [];
      (window as unknown as { __frames: typeof frames }).__frames = frames;
      const frame = () => {
        const drawn = (document.querySelector("[data-zuno=app-shell]")?.getClientRects().length ?? 0) > 0;
        frames.push({ shell: drawn, player: document.querySelector("[data-zuno=mini-player]") !== null, width: window.innerWidth, height: window.innerHeight });
        if (!drawn) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    await page.keyboard.press("Control+Shift+M");
    await expect(shell(page)).toBeVisible();
    const frames = await page.evaluate(() => (window as unknown as { __frames: { shell: boolean; player: boolean; width: number; height: number }[] }).__frames);
    const first = frames.find((one) => one.shell);
    expect(first).toEqual({ shell: true, player: false, width: full.width, height: full.height });
    // Until then the player stayed: no frame without either.
    expect(frames.filter((one) => !one.shell && !one.player)).toEqual([]);
    await expect(player(page)).toHaveCount(0);
    expect(await shellShape(page)).toEqual(before);
    await expect(filter).toHaveValue("Track 2");
    expect(await layoutCalls(fake)).toEqual(["miniBar", "full"]);
  });

  test("in a compact player Ctrl+K opens no palette, Ctrl+, goes nowhere and Space still plays", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await enterBar(page);
    // Off the play button, so that Space reaches the dispatcher rather than the button.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press("Control+k");
    await page.keyboard.press("Control+,");
    await page.keyboard.press("Space");
    await expect.poll(() => callCount(fake, "toggle_play")).toBe(1);
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await expect(player(page)).toBeVisible();
    await page.keyboard.press("Control+Shift+M");
    await expect(shell(page)).toBeVisible();
    await expect(page).toHaveURL(/\/tracks(\?|$)/);
  });

});

test.describe("with settings of its own", () => {
  test.use({ seed: false });

  test("the top bar's Mini player opens the compact layout the settings name", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ general: { compactStart: "square" } }));
    await openPage(page, fake, product);
    const button = page.locator("[data-zuno=top-bar]").getByRole("button", { name: "Mini player" });
    await expect(button).toHaveAttribute("aria-keyshortcuts", "Control+Shift+M");
    await button.click();
    await expect(player(page)).toHaveAttribute("data-layout", "miniSquare");
    expect(await layoutCalls(fake)).toEqual(["miniSquare"]);
  });
});

test.describe("the core's layout calls", () => {
  test("Restore window and then Ctrl+Shift+M twice quickly reach the core as three calls in order", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await enterBar(page);
    await expect.poll(() => layoutCalls(fake)).toEqual(["miniBar"]);
    await fake.hold("set_layout_mode");
    await windowButton(page, "Restore window").click();
    await expect(shell(page)).toBeVisible();
    await page.keyboard.press("Control+Shift+M");
    await page.keyboard.press("Control+Shift+M");
    await expect(shell(page)).toBeVisible();
    // Each call waits for the one before it to settle.
    expect(await layoutCalls(fake)).toEqual(["miniBar", "full"]);
    await fake.release("set_layout_mode");
    await expect.poll(() => layoutCalls(fake)).toEqual(["miniBar", "full", "miniBar", "full"]);
    await expect(shell(page)).toBeVisible();
  });

  test("a refused switch shows the error, and the page shows the layout the core reports", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await fake.reject("set_layout_mode", "Command set_layout_mode not found");
    await fake.reply("get_layout_state", { mode: "miniStrip", lastMini: "miniStrip" });
    await page.keyboard.press("Control+Shift+M");
    await expect(page.locator("[data-zuno=toast]").filter({ hasText: "An error occurred. Please try again." })).toBeVisible();
    await expect(player(page)).toHaveAttribute("data-layout", "miniStrip");
  });
});

test.describe("the frame", () => {
  test("a press on its empty part moves the window; a press on a control, a link, a switch or a data-no-drag element does not", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await enterBar(page);
    // A link and a switch of the kinds the rule leaves alone, put into the frame for the test.
    await player(page).evaluate((frame) => {
      const link = Object.assign(document.createElement("a"), { href: "#", textContent: "link" });
      link.dataset.test = "link";
      const toggle = Object.assign(document.createElement("div"), { textContent: "switch" });
      toggle.setAttribute("role", "switch");
      toggle.dataset.test = "switch";
      frame.append(link, toggle);
    });
    const rows: [string, Locator, boolean][] = [
      ["the play button", player(page).getByRole("button", { name: "Play", exact: true }), false],
      ["the position slider", player(page).getByRole("slider"), false],
      ["a link", player(page).locator("[data-test=link]"), false],
      ["a switch", player(page).locator("[data-test=switch]"), false],
      ["inside data-no-drag (the window buttons' row)", page.locator("[data-zuno=mini-window-buttons]"), false],
      ["the cover", player(page).locator("[data-zuno=mini-cover]"), true],
      ["the track's title", player(page).locator("[data-zuno=mini-track-info]"), true],
      ["the frame itself", player(page), true],
    ];
    const found: [string, boolean][] = [];
    for (const [why, target] of rows) found.push([why, await pressStartsDrag(fake, target)]);
    expect(found).toEqual(rows.map(([why, , drags]) => [why, drags]));
  });

  test("a double click on the bar's cover restores the full window; one on its play button only plays and pauses", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await enterBar(page);
    await player(page).getByRole("button", { name: "Play", exact: true }).dblclick();
    await expect.poll(() => callCount(fake, "toggle_play")).toBe(2);
    await expect(player(page)).toBeVisible();
    expect(await layoutCalls(fake)).toEqual(["miniBar"]);
    expect(await callCount(fake, "window_start_drag")).toBe(0);

    await player(page).locator("[data-zuno=mini-cover]").dblclick();
    await expect(shell(page)).toBeVisible();
    expect(await layoutCalls(fake)).toEqual(["miniBar", "full"]);
  });
});

test("each player's Next compact layout walks the cycle back to the bar", async ({ page, fake, product }) => {
  await openPage(page, fake, product);
  await enterBar(page);
  const cycle = ["miniSquare", "miniStrip", "miniVisualizer", "miniBar"];
  for (const layout of cycle) {
    await windowButton(page, "Next compact layout").click();
    await expect(player(page)).toHaveAttribute("data-layout", layout);
    // The visualizer player draws its visualizer whatever compactShowVisualizer says.
    await expect(player(page).locator("[data-zuno=mini-visualizer-canvas]")).toHaveCount(layout === "miniVisualizer" ? 1 : 0);
  }
  expect(await layoutCalls(fake)).toEqual(["miniBar", ...cycle]);
});

test("the strip has play/pause alone, its progress line and its title line; Close closes the window", async ({ page, fake, product }) => {
  await openPage(page, fake, product);
  await page.keyboard.press("Control+Shift+M");
  for (let i = 0; i < 2; i++) await windowButton(page, "Next compact layout").click();
  await expect(player(page)).toHaveAttribute("data-layout", "miniStrip");
  const controls = player(page).locator("[data-zuno=mini-controls] button");
  await expect(controls).toHaveCount(1);
  await expect(controls).toHaveAccessibleName("Play");
  await expect(player(page).locator("[data-zuno=mini-track-info]")).toHaveText("Track 1 — Artist 01");
  await expect(player(page).locator("[data-zuno=mini-progress-line]")).toHaveCSS("height", "2px");
  await expect(player(page).getByRole("slider")).toHaveCount(0);
  await windowButton(page, "Close").click();
  await expect.poll(() => callCount(fake, "window_close")).toBe(1);
});

test("with no track every player shows Nothing playing, Unknown artist, the music note and a disabled slider", async ({ page, fake, product }) => {
  await openPage(page, fake, product, { tracks: 0, path: "/home" });
  await page.keyboard.press("Control+Shift+M");
  for (const layout of ["miniBar", "miniSquare", "miniStrip", "miniVisualizer"]) {
    await expect(player(page)).toHaveAttribute("data-layout", layout);
    const info = player(page).locator("[data-zuno=mini-track-info]");
    await expect(info, layout).toContainText("Nothing playing");
    if (layout !== "miniStrip") {
      await expect(info, layout).toContainText("Unknown artist");
      await expect(player(page).getByRole("slider"), layout).toHaveAttribute("aria-disabled", "true");
    }
    if (layout !== "miniVisualizer") {
      await expect(player(page).locator("[data-zuno=mini-cover]"), layout).toHaveAttribute("data-state", "placeholder");
      await expect(player(page).locator("[data-zuno=mini-cover] img"), layout).toHaveCount(0);
    }
    await windowButton(page, "Next compact layout").click();
  }
});

test.describe("the keyboard", () => {
  test.use({ seed: false });

  test("Tab in the square player reveals its panel and goes previous, play, next, the slider, then the window buttons", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ general: { compactStart: "square" } }));
    await openPage(page, fake, product);
    // The pointer off the page: only keys from here on.
    await page.mouse.move(-10, -10);
    await page.keyboard.press("Control+Shift+M");
    await expect(player(page)).toHaveAttribute("data-layout", "miniSquare");
    const controls = player(page).locator("[data-zuno=mini-controls]");
    const panel = controls.locator("xpath=../..");
    await expect(player(page).getByRole("button", { name: "Play", exact: true })).toBeFocused();
    await expect(panel).toHaveCSS("opacity", "1");
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await expect(panel).toHaveCSS("opacity", "0");
    await expect(page.locator("[data-zuno=mini-window-buttons]")).toHaveCSS("opacity", "0");

    // A key brings the focus back in, and the panel with it.
    await page.keyboard.press("Tab");
    await expect(panel).toHaveCSS("opacity", "1");

    await player(page).getByRole("button", { name: "Play", exact: true }).focus();
    await page.keyboard.press("Shift+Tab");
    const focused = () => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? null);
    const reached = [await focused()];
    for (let i = 0; i < 5; i++) {
      await page.keyboard.press("Tab");
      reached.push(await focused());
    }
    expect(reached).toEqual(["Previous track", "Play", "Next track", "Playback position", "Next compact layout", "Restore window"]);
    await expect(page.locator("[data-zuno=mini-window-buttons]")).toHaveCSS("opacity", "1");
  });
});

test("a commit on the slider seeks to the share of the duration", async ({ page, fake, product }) => {
  await openPage(page, fake, product);
  await enterBar(page);
  const slider = player(page).getByRole("slider");
  const box = await slider.boundingBox();
  if (!box) throw new Error("the slider has no box");
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  // Half way along the track, give or take the pixel the pointer lands on.
  await expect.poll(async () => (await fake.argsOf("seek_to")).length).toBe(1);
  const [seek] = await fake.argsOf("seek_to");
  expect(Math.abs(Number(seek?.positionMs) - 100_000)).toBeLessThan(2_000);
  expect(Number.isInteger(seek?.positionMs)).toBe(true);
});
