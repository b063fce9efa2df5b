// The Library health screen on the product page against the fake core's health report: the tab
// badges and the tabs an address opens, forgetting every listed missing track and the undo, one
// forget at a time, each outcome of "Locate…", the duplicate groups, the file list export, the
// report asked as the navigation starts, and the other tabs' panels drawn after the shown one.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";
import type { FakeCore } from "../../fake-core/fake-core";
import type { FakeHealth, RelinkOutcome } from "../../fake-core/library-health";
import { listeningScene } from "./listening-scene";

const day = 86_400_000;

const missingRow = (id: number) => ({
  id,
  title: `Lost song ${id}`,
  artist: id % 2 === 0 ? "Band" : "",
  path: `/music/Lost/${String(id).padStart(2, "0")} song.flac`,
  missingSince: Date.now() - 3 * day,
  sizeBytes: 30_000_000,
});

const member = (id: number) => ({ id, title: "Twin", artist: "Pair", path: `/music/Twins/${id}.flac`, durationMs: 185_000, sizeBytes: 21_400_000 });

function health(missing: number): Partial<FakeHealth> {
  return {
    missing: Array.from({ length: missing }, (_, i) => missingRow(i + 1)),
    report: {
      roots: [
        {
          id: 1,
          path: "/music",
          enabled: true,
          status: "ok",
          lastScanAt: Date.now() - day,
          tracks: 120,
          missing,
          issues: 1,
          lastScan: { finishedAt: Date.now() - day, durationMs: 65_000, filesSeen: 121, filesRead: 121, filesSaved: 120, filesMissing: missing, issues: 1, complete: false },
        },
        { id: 2, path: "/mnt/usb", enabled: false, status: "offline", lastScanAt: null, tracks: 7, missing: 0, issues: 0, lastScan: null },
      ],
      issues: { total: 1, rows: [{ rootId: 1, path: "/music/Broken folder/", reason: "unreadable", detectedAt: Date.now() - day }] },
      missing: { total: 0, rows: [] },
      duplicates: { total: 2, extraFiles: 7, rows: [{ kind: "sameTags", total: 7, members: [1, 2, 3, 4, 5].map(member) }, { kind: "sameFile", total: 2, members: [8, 9].map(member) }] },
      incomplete: { total: 0, noTitle: 0, noArtist: 0, noAlbum: 0, rows: [] },
    },
  };
}

async function open(page: Page, product: string, missing: number, search = "") {
  await listeningScene(page, { tracks: 20, health: health(missing) });
  await page.goto(`${product}/health${search}`);
  await expect(page.getByRole("tablist", { name: "Library health sections" })).toBeVisible({ timeout: 15_000 });
}

const screen = (page: Page) => page.locator("[data-zuno=library-health]");
const tab = (page: Page, name: string) => screen(page).getByRole("tab", { name: new RegExp(`^${name}`) });
const toast = (page: Page, text: string) => page.locator("[data-zuno=toast]").filter({ hasText: text });

test("each tab but Folders carries its count; the address opens its tab, and an unknown one opens Missing", async ({ page, fake, product }) => {
  void fake;
  await open(page, product, 3, "?tab=matches");
  await expect(tab(page, "Matches")).toHaveAttribute("aria-selected", "true");
  await expect(screen(page).getByRole("tab")).toHaveText(["Missing3", "Duplicates2", "Unreadable1", "Incomplete tags", "Matches", "Folders"]);
  await expect(screen(page).getByRole("tabpanel")).toHaveAttribute("tabindex", "0");
  // Arrow keys move along the tabs, and the address follows with its entry replaced.
  await tab(page, "Missing").focus();
  await page.keyboard.press("ArrowRight");
  await expect(tab(page, "Duplicates")).toBeFocused();
  await expect(page.getByRole("list", { name: "Duplicate groups" })).toBeVisible();
  await expect(page.getByText("and 2 more not shown")).toBeVisible();
  await expect(page.getByRole("list", { name: "Same artist, title and length, 7 copies" })).toBeVisible();
  await page.keyboard.press("ArrowRight");
  const unreadable = page.getByRole("list", { name: "Unreadable files" }).getByRole("listitem");
  await expect(unreadable.locator("span").first()).toHaveText("/music/Broken folder/");
  await page.keyboard.press("End");
  await expect(page.locator("[data-zuno-part=root][data-status=offline]")).toContainText("Not scanned yet");
  expect(new URL(page.url()).searchParams.get("tab")).toContain("folders");

  await page.goto(`${product}/health?tab=bogus`);
  await expect(tab(page, "Missing")).toHaveAttribute("aria-selected", "true");
});

test('"Forget these 50 tracks" forgets all 50 at once, and Undo brings the same 50 back', async ({ page, fake, product }) => {
  await open(page, product, 50);
  await page.getByRole("button", { name: "Forget these 50 tracks" }).click();
  await expect(toast(page, "Forgot 50 missing tracks.")).toBeVisible();
  const ids = Array.from({ length: 50 }, (_, i) => i + 1);
  expect(await fake.argsOf("missing_forget")).toEqual([{ ids }]);
  await expect(screen(page).getByRole("tabpanel")).toBeFocused();
  await expect(page.getByText("No missing files")).toBeVisible();
  await toast(page, "Forgot 50").getByRole("button", { name: "Undo" }).click();
  await expect.poll(() => fake.argsOf("missing_unforget")).toEqual([{ ids }]);
  await expect(page.getByRole("list", { name: "Missing files" }).getByRole("listitem")).toHaveCount(50);
});

test("one forget at a time: presses while one runs are marked and ignored", async ({ page, fake, product }) => {
  await open(page, product, 3);
  await fake.hold("missing_forget");
  await page.getByRole("button", { name: "Forget Lost song 1" }).click();
  const second = page.getByRole("button", { name: "Forget Lost song 2 · Band" });
  await expect(second).toHaveAttribute("aria-disabled", "true");
  // Still clickable, as a user may press it: the press is ignored (forced past the marked state).
  await second.click({ force: true });
  await fake.release("missing_forget");
  await expect(toast(page, "Forgot 1 missing track.")).toBeVisible();
  expect(await fake.argsOf("missing_forget")).toEqual([{ ids: [1] }]);
  await expect(second).not.toHaveAttribute("aria-disabled", "true");
});

test("each outcome of Locate… shows its own toast; a cancelled folder dialog shows nothing", async ({ page, fake, product }) => {
  await open(page, product, 2);
  const outcomes: [RelinkOutcome, string | null][] = [
    [null, null],
    ["notFound", "No file in that folder has the same content."],
    ["noContentKey", "Zuno can't recognise this file by content. Forget it and rescan instead."],
    ["pathTaken", "That file already belongs to another track."],
    ["searchTruncated", "That folder is too large to search through. Pick a folder closer to the file."],
    [{ code: "HEALTH_FOLDER_OUTSIDE_LIBRARY" }, "Choose a folder that is inside one of your library folders."],
    ["relinked", "File found and linked."],
  ];
  for (const [outcome, text] of outcomes) {
    const before = (await fake.argsOf("missing_relink")).length;
    await page.evaluate((next) => {
      (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.health.relinkOutcomes = [next];
    }, outcome);
    await page.getByRole("button", { name: "Locate the file of Lost song 1" }).click();
    await expect.poll(async () => (await fake.argsOf("missing_relink")).length).toBe(before + 1);
    if (text === null) {
      await expect(page.locator("[data-zuno=toast]")).toHaveCount(0);
    } else {
      await expect(toast(page, text)).toBeVisible();
      await toast(page, text).getByRole("button", { name: "Dismiss" }).click();
      await expect(toast(page, text)).toHaveCount(0);
    }
  }
  // Found: the report read again lists only the other track.
  await expect(page.getByRole("list", { name: "Missing files" }).getByRole("listitem")).toHaveCount(1);
  expect(new Set((await fake.argsOf("missing_relink")).map((args) => args.id))).toEqual(new Set([1]));
});

test("the export menu sends each format with every file, and says when it is saved", async ({ page, fake, product }) => {
  await open(page, product, 0);
  const formats: [string, string][] = [
    ["CSV (Excel)", "csv"],
    ["JSON", "json"],
    ["Playlist (M3U8)", "m3u8"],
    ["Text list", "txt"],
  ];
  for (const [label] of formats) {
    await page.getByRole("button", { name: "Export file list" }).click();
    await page.getByRole("menu", { name: "Export the list of every file as" }).getByRole("menuitem", { name: label }).click();
    await expect(toast(page, "Export saved.").last()).toBeVisible();
  }
  expect(await fake.argsOf("export_ledger")).toEqual(formats.map(([, format]) => ({ format, filter: "all" })));
});

test("hundreds of duplicate groups: only those near the view are drawn, and scrolling reaches the last", async ({ page, fake, product }) => {
  void fake;
  const groups = 300;
  const scene = health(0);
  scene.report!.duplicates = {
    total: groups,
    extraFiles: groups,
    rows: Array.from({ length: groups }, (_, i) => ({ kind: "sameFile" as const, total: 2, members: [member(1000 + 2 * i), member(1001 + 2 * i)] })),
  };
  await listeningScene(page, { tracks: 20, health: scene });
  await page.goto(`${product}/health?tab=duplicates`);
  const drawn = screen(page).locator("[data-zuno-part=group]");
  await expect(drawn.first()).toHaveAttribute("aria-setsize", String(groups));
  await expect(drawn.first()).toHaveAttribute("aria-posinset", "1");
  expect(await drawn.count()).toBeLessThan(60);
  await screen(page).locator("[data-scroll-restoration-id=library-health]").evaluate((box) => box.scrollTo(0, box.scrollHeight));
  const last = drawn.filter({ hasText: `/music/Twins/${1001 + 2 * (groups - 1)}.flac` });
  await expect(last).toBeInViewport();
  await expect(last).toHaveAttribute("aria-posinset", String(groups));
  expect(await drawn.count()).toBeLessThan(60);
});

test("Duplicates drawn by a tab switch, the first time and again, is the list the address draws", async ({ page, fake, product }) => {
  void fake;
  const scene = health(0);
  // Groups of two to five copies, some with more not listed, so their heights differ.
  const rows = Array.from({ length: 40 }, (_, g) => {
    const listed = 2 + (g % 4);
    return { kind: g % 3 === 0 ? ("sameFile" as const) : ("sameTags" as const), total: listed + (g % 5 === 0 ? 3 : 0), members: Array.from({ length: listed }, (_, m) => member(2000 + g * 10 + m)) };
  });
  scene.report!.duplicates = { total: rows.length, extraFiles: 70, rows };
  await listeningScene(page, { tracks: 20, health: scene });
  // The shown panel: the others are kept in the page, hidden.
  const panel = screen(page).locator("[role=tabpanel]:not([hidden])");
  // The panel's elements (tag, attributes, text, in order) once two frames in a row draw the same.
  const settled = async () => {
    let last = "";
    await expect
      .poll(async () => {
        const now = await panel.evaluate(
          (element) =>
            new Promise<string>((resolve) => {
              const described = (node: Node): string =>
                node instanceof Element
                  ? `<${node.tagName}${[...node.attributes]
                      // A panel shown again after being hidden keeps an empty style attribute: no style.
                      .filter((attribute) => !(attribute.name === "style" && attribute.value === ""))
                      .map((attribute) => ` ${attribute.name}="${attribute.value}"`)
                      .join("")}>${[...node.childNodes].map(described).join("")}</>`
                  : (node.textContent ?? "");
              requestAnimationFrame(() => requestAnimationFrame(() => resolve(described(element))));
            }),
        );
        const same = now === last;
        last = now;
        return same;
      })
      .toBe(true);
    return last;
  };
  await page.goto(`${product}/health?tab=duplicates`);
  await expect(screen(page).locator("[data-zuno-part=group]").first()).toBeVisible({ timeout: 15_000 });
  const byAddress = await settled();
  expect(byAddress).toContain('aria-setsize="40"');
  for (const away of ["Missing", "Folders"]) {
    await tab(page, away).click();
    await expect(tab(page, away)).toHaveAttribute("aria-selected", "true");
    await tab(page, "Duplicates").click();
    await expect(tab(page, "Duplicates")).toHaveAttribute("aria-selected", "true");
    expect(await settled()).toBe(byAddress);
  }
});

test("each tab change shows the new tab from the top of the screen's scroll box, with the address following", async ({ page, fake, product }) => {
  void fake;
  const scene = health(0);
  // Long Missing and Duplicates lists, a short Folders tab.
  scene.missing = Array.from({ length: 100 }, (_, i) => missingRow(i + 1));
  scene.report!.duplicates = {
    total: 60,
    extraFiles: 60,
    rows: Array.from({ length: 60 }, (_, i) => ({ kind: "sameFile" as const, total: 2, members: [member(3000 + 2 * i), member(3001 + 2 * i)] })),
  };
  await listeningScene(page, { tracks: 20, health: scene });
  await page.goto(`${product}/health`);
  await expect(page.getByRole("list", { name: "Missing files" }).getByRole("listitem")).toHaveCount(100, { timeout: 15_000 });
  const box = screen(page).locator("[data-scroll-restoration-id=library-health]");
  // Where the box stands once two frames have been drawn.
  const place = () => box.evaluate((element) => new Promise<number>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(Math.round(element.scrollTop))))));
  const seen: number[] = [];
  const step = async (name: string | null, to?: number) => {
    if (name) {
      await tab(page, name).click();
      await expect(tab(page, name)).toHaveAttribute("aria-selected", "true");
      await expect.poll(() => new URL(page.url()).searchParams.get("tab") ?? "").toContain(name.toLowerCase());
    }
    if (to !== undefined) await box.evaluate((element, top) => element.scrollTo(0, top), to);
    seen.push(await place());
  };
  await step(null, 900);
  await step("Duplicates");
  await step(null, 1500);
  await step("Folders");
  await step("Missing");
  await step(null, 600);
  await step("Unreadable");
  await step("Duplicates");
  await step("Missing");
  expect(seen).toEqual([900, 0, 1500, 0, 0, 600, 0, 0, 0]);
});

test("a tab kept while another shows: shown again it holds the newer report, and Tab reaches only the shown panel", async ({ page, fake, product }) => {
  await open(page, product, 3);
  const missingList = page.getByRole("list", { name: "Missing files" }).getByRole("listitem");
  await expect(missingList).toHaveCount(3);
  await tab(page, "Folders").click();
  await expect(tab(page, "Folders")).toHaveAttribute("aria-selected", "true");
  // Two more tracks go missing while Folders shows: the library change reads the report again.
  const asked = (await fake.argsOf("library_health_report")).length;
  await page.evaluate(
    (rows) => {
      (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.health.missing.push(...rows);
    },
    [missingRow(4), missingRow(5)],
  );
  await fake.emit("library:changed", null);
  await expect.poll(async () => (await fake.argsOf("library_health_report")).length).toBeGreaterThan(asked);
  await expect(tab(page, "Missing")).toHaveText("Missing5");
  await tab(page, "Missing").click();
  await expect(missingList).toHaveCount(5);
  await expect(missingList.last()).toContainText("Lost song 5");

  // One panel in view, and the keyboard goes from the selected tab to it, past the kept ones.
  await expect(screen(page).locator("[role=tabpanel]:visible")).toHaveCount(1);
  await tab(page, "Missing").focus();
  await page.keyboard.press("ArrowRight");
  await expect(tab(page, "Duplicates")).toBeFocused();
  await page.keyboard.press("Tab");
  const shown = screen(page).getByRole("tabpanel");
  await expect(shown).toBeFocused();
  await expect(shown).toHaveAttribute("id", (await tab(page, "Duplicates").getAttribute("aria-controls"))!);
  await page.keyboard.press("Tab");
  await expect(page.getByRole("button", { name: /^Play Twin · Pair/ }).first()).toBeFocused();
});

test("Duplicates shown again still follows its groups' sizes", async ({ page, fake, product }) => {
  void fake;
  await open(page, product, 0, "?tab=duplicates");
  const groups = screen(page).locator("[data-zuno-part=group]");
  await expect(groups).toHaveCount(2);
  for (const away of ["Folders", "Duplicates"]) {
    await tab(page, away).click();
    await expect(tab(page, away)).toHaveAttribute("aria-selected", "true");
  }
  // The first group grows: the second moves down below it.
  await groups.first().evaluate((group) => {
    group.style.paddingBottom = "200px";
  });
  await expect
    .poll(() =>
      groups.evaluateAll((all) => {
        const [first, second] = all.map((group) => group.getBoundingClientRect());
        return second!.top >= first!.bottom;
      }),
    )
    .toBe(true);
});

test("the report is asked as the navigation starts, before the screen's module loads, once; the screen asks nothing more", async ({ page, fake, product }) => {
  await listeningScene(page, { tracks: 20, health: health(3) });
  // The screen's module is held until the report has been asked.
  let releaseModule = () => {};
  const moduleHeld = new Promise<void>((resolve) => (releaseModule = resolve));
  await page.route(/\/assets\/library-health-screen-[^/]*\.js$/, async (route) => {
    await moduleHeld;
    await route.continue();
  });
  const reports = async () => (await fake.argsOf("library_health_report")).length;
  const arrive = async () => {
    await page.locator('[data-zuno="sidebar"] a[href*="/health"]').click();
    await expect(page.getByRole("tablist", { name: "Library health sections" })).toBeVisible({ timeout: 15_000 });
  };
  const leave = async () => {
    await page.locator('[data-zuno="top-bar"] button[aria-label="Settings"]').click();
    await expect(page.locator("[data-zuno=settings]")).toBeVisible({ timeout: 15_000 });
  };
  await page.goto(`${product}/settings`);
  await expect(page.locator("[data-zuno=settings]")).toBeVisible({ timeout: 15_000 });
  expect(await reports()).toBe(0);

  await page.locator('[data-zuno="sidebar"] a[href*="/health"]').click();
  await expect.poll(reports).toBe(1);
  releaseModule();
  await expect(page.getByRole("tablist", { name: "Library health sections" })).toBeVisible({ timeout: 15_000 });
  await expect(tab(page, "Missing")).toHaveText("Missing3");
  expect(await reports()).toBe(1);

  // Drawn from the cache when nothing changed; asked once more after a library change.
  await leave();
  await arrive();
  expect(await reports()).toBe(1);
  await leave();
  await fake.emit("library:changed", null);
  await arrive();
  await expect.poll(reports).toBe(2);
  // A change of tab is a navigation too, and asks nothing.
  await tab(page, "Duplicates").click();
  await expect(page.getByRole("list", { name: "Duplicate groups" })).toBeVisible();
  expect(await reports()).toBe(2);
});

test("the shown tab's first frame holds its panel alone; the other tabs' panels follow, hidden, and a switch shows one at once", async ({ page, fake, product }) => {
  await listeningScene(page, { tracks: 20, health: health(3) });
  await fake.beforeLoad("hold", "library_health_report");
  await page.goto(`${product}/health?tab=${encodeURIComponent(JSON.stringify("unreadable"))}`);
  await expect(screen(page).locator("[data-zuno=screen-header]")).toBeVisible({ timeout: 15_000 });
  // From here each frame: the panels in the page, and which of them is displayed.
  await page.evaluate(() => {
    const frames: { panels: number; shown: string[] }[] = [];
    (window as unknown as { __panelFrames: typeof frames }).__panelFrames = frames;
    const frame = () => {
      const panels = [...document.querySelectorAll("[data-zuno=library-health] [role=tabpanel]")];
      frames.push({ panels: panels.length, shown: panels.filter((one) => one.getClientRects().length > 0).map((one) => one.firstElementChild?.getAttribute("data-zuno-part") ?? "") });
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  expect(await fake.release("library_health_report")).toBe(1);
  const frames = () => page.evaluate(() => (window as unknown as { __panelFrames: { panels: number; shown: string[] }[] }).__panelFrames);
  await expect(page.getByRole("tablist", { name: "Library health sections" })).toBeVisible({ timeout: 15_000 });
  const tabs = await screen(page).getByRole("tab").count();
  expect(tabs).toBeGreaterThan(1);
  await expect.poll(async () => (await frames()).at(-1)?.panels, { timeout: 15_000 }).toBe(tabs);
  const withPanels = (await frames()).filter((one) => one.panels > 0);
  expect(withPanels[0]).toEqual({ panels: 1, shown: ["unreadable"] });
  expect(withPanels.every((one) => one.shown.length === 1 && one.shown[0] === "unreadable")).toBe(true);
  await tab(page, "Folders").click();
  await expect(page.locator("[data-zuno-part=root][data-status=offline]")).toContainText("Not scanned yet");
  await expect(screen(page).locator("[role=tabpanel]:visible")).toHaveCount(1);
});

test("a report that comes while the loading state must still show: the tab it opens is whole in its first frame, and works", async ({ page, fake, product }) => {
  await listeningScene(page, { tracks: 20, health: health(3) });
  await fake.beforeLoad("hold", "library_health_report");
  await page.goto(`${product}/health`);
  const skeleton = screen(page).locator("[data-zuno-part=skeleton]");
  await expect(skeleton).toBeVisible({ timeout: 15_000 });
  // From here each frame: whether the skeleton and a panel are displayed, and the displayed
  // panel's elements (tag, attributes, text, in order).
  await page.evaluate(() => {
    const frames: { skeleton: boolean; panel: string | null }[] = [];
    (window as unknown as { __healthFrames: typeof frames }).__healthFrames = frames;
    const displayed = (element: Element | null) => element !== null && element.getClientRects().length > 0;
    const described = (node: Node): string =>
      node instanceof Element
        ? `<${node.tagName}${[...node.attributes].map((attribute) => ` ${attribute.name}="${attribute.value}"`).join("")}>${[...node.childNodes].map(described).join("")}</>`
        : (node.textContent ?? "");
    const frame = () => {
      const root = document.querySelector("[data-zuno=library-health]");
      const panel = [...(root?.querySelectorAll("[role=tabpanel]") ?? [])].find(displayed) ?? null;
      frames.push({ skeleton: displayed(root?.querySelector("[data-zuno-part=skeleton]") ?? null), panel: panel === null ? null : described(panel) });
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  // The answer comes while the skeleton has most of its shortest showing left.
  expect(await fake.release("library_health_report")).toBe(1);
  const frames = async () => page.evaluate(() => (window as unknown as { __healthFrames: { skeleton: boolean; panel: string | null }[] }).__healthFrames);
  // Ten frames after the panel first shows it is as it was in that first frame, with its rows,
  // and no frame showed the skeleton beside it.
  await expect.poll(async () => (await frames()).filter((one) => one.panel !== null).length, { timeout: 15_000 }).toBeGreaterThan(10);
  const seen = await frames();
  expect(seen.filter((one) => one.skeleton && one.panel !== null)).toEqual([]);
  const shown = seen.filter((one) => one.panel !== null).map((one) => one.panel);
  expect(shown[0]).toContain("Lost song 3");
  expect(new Set(shown).size).toBe(1);

  // Working: one panel in view, the keyboard from a tab to its panel and on to its buttons, the
  // badges read, a forget and a play reach the core.
  await expect(screen(page).locator("[role=tabpanel]:visible")).toHaveCount(1);
  await expect(screen(page).getByRole("tab")).toHaveText(["Missing3", "Duplicates2", "Unreadable1", "Incomplete tags", "Matches", "Folders"]);
  await page.getByRole("button", { name: "Forget Lost song 1" }).click();
  await expect.poll(async () => (await fake.argsOf("missing_forget")).length).toBe(1);
  await tab(page, "Duplicates").click();
  await tab(page, "Duplicates").focus();
  await page.keyboard.press("Tab");
  await expect(screen(page).getByRole("tabpanel")).toBeFocused();
  await page.keyboard.press("Tab");
  const play = page.getByRole("button", { name: /^Play Twin · Pair/ }).first();
  await expect(play).toBeFocused();
  await fake.reply("play_track", null);
  await play.press("Enter");
  await expect.poll(async () => (await fake.argsOf("play_track")).length).toBe(1);
});
