// The smart playlist editor on the product page over the fake core: creating from a preset after
// typing a name, the close question, a refused save and a failed preview, the label and folder
// values, refreshing a snapshot, and a keyboard-only pass over groups and rules.
import type { Page } from "@playwright/test";

import type { SmartRules } from "../../../ipc/generated/wire-types";
import { expect, test } from "../fixtures";
import { playlistRow, playlistScene, sidebarPlaylists, type ScenePlaylist } from "./playlist-scene";

test.describe.configure({ timeout: 60_000 });

const shows = { timeout: 15_000 };
const editor = (page: Page) => page.locator("[data-zuno=smart-playlist-editor]");
const toasts = (page: Page) => page.locator("[data-zuno=toast]");
const total = (page: Page) => editor(page).locator("[data-preview=total]");
const control = (page: Page, name: string) => editor(page).getByRole("combobox", { name, exact: true });

const yearRules: SmartRules = {
  version: 1,
  match: "all",
  rules: [{ type: "rule", field: "year", op: "gte", value: 2000 }],
  sort: { by: "year", dir: "desc", limit: null, live: true },
};

async function openShell(page: Page, product: string, playlists: ScenePlaylist[] = []) {
  await playlistScene(page, { tracks: 40, playlists });
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${product}/home`);
  await expect(page.locator(`${sidebarPlaylists} [data-zuno-part=heading]`)).toBeVisible(shows);
}

async function newSmartPlaylist(page: Page) {
  await page.getByRole("button", { name: "Playlist options" }).click();
  await page.getByRole("menuitem", { name: "New smart playlist…" }).click();
  await expect(editor(page)).toBeVisible();
}

async function playlistMenu(page: Page, name: string, item: string) {
  await page.locator(playlistRow(name)).click({ button: "right" });
  await page.getByRole("menu", { name: "Playlist actions" }).getByRole("menuitem", { name: item }).click();
}

async function choose(page: Page, name: string, option: string) {
  await control(page, name).click();
  await page.getByRole("option", { name: option, exact: true }).click();
}

test('creating from "Most played" after typing a name keeps the name and sends the preset\'s rules', async ({ page, fake, product }) => {
  await openShell(page, product);
  await newSmartPlaylist(page);
  const name = editor(page).getByRole("textbox", { name: "Name" });
  await expect(name).toBeFocused();
  await expect(name).toHaveValue("New smart playlist");
  await expect(editor(page).getByText("No rules: every track in your library matches.")).toBeVisible();
  await expect(total(page)).toHaveText(/^40 tracks · /, shows);

  await name.fill("Evening plays");
  await editor(page).locator("[data-zuno-part=presets]").getByRole("button", { name: "Most played" }).click();
  await expect(name).toHaveValue("Evening plays");
  await expect(control(page, "Rule 1: field")).toHaveText("Plays");
  await expect(control(page, "Rule 1: condition")).toHaveText("is more than");
  await expect(editor(page).getByRole("switch", { name: "Limit the number of tracks" })).toHaveAttribute("aria-checked", "true");
  await expect(editor(page).getByRole("spinbutton", { name: "Number of tracks" })).toHaveValue("50");
  await expect(control(page, "Sort by")).toHaveText("Plays");
  // 40 tracks, plays n mod 7: the 35 played ones.
  await expect(total(page)).toHaveText(/^35 tracks · /, shows);
  await expect(total(page)).not.toHaveAttribute("data-busy");

  await editor(page).getByRole("button", { name: "Create", exact: true }).click();
  await expect(editor(page)).toHaveCount(0);
  const [created] = await fake.argsOf("playlist_smart_create");
  expect(created).toMatchObject({
    name: "Evening plays",
    description: null,
    rules: { version: 1, match: "all", rules: [{ type: "rule", field: "play_count", op: "gt", value: 0 }], sort: { by: "play_count", dir: "desc", limit: 50, live: true } },
  });
  await expect(toasts(page)).toContainText(['Created "Evening plays"']);
  await expect(page.locator(playlistRow("Evening plays"))).toBeVisible();
});

test("a new rule is invalid until it has text; a preset's title names an untouched name; an emptied name blocks the save", async ({ page, fake, product }) => {
  await openShell(page, product);
  await newSmartPlaylist(page);
  await editor(page).locator("[data-zuno-part=presets]").getByRole("button", { name: "Lossless" }).click();
  await expect(editor(page).getByRole("textbox", { name: "Name" })).toHaveValue("Lossless");
  await editor(page).locator("[data-zuno-part=presets]").getByRole("button", { name: "Blank" }).click();
  await expect(editor(page).getByRole("textbox", { name: "Name" })).toHaveValue("New smart playlist");

  await editor(page).getByRole("button", { name: "Add rule" }).click();
  await expect(control(page, "Rule 1: field")).toBeFocused();
  await expect(editor(page).locator("[data-zuno-part=problem]")).toHaveText("Rule 1 needs a value, or its range is out of order.");
  const create = editor(page).getByRole("button", { name: "Create", exact: true });
  await expect(create).toBeDisabled();

  const value = editor(page).getByRole("textbox", { name: "Rule 1: value" });
  await value.fill("Track 1");
  // Enter in a rule's field does not submit.
  await value.press("Enter");
  await expect(editor(page)).toBeVisible();
  await expect(total(page)).toHaveText(/^1 track · /, shows);

  await choose(page, "Rule 1: condition", "starts with");
  await expect(value).toHaveValue("Track 1");
  await expect(total(page)).toHaveText(/^11 tracks · /, shows);
  await expect(editor(page).getByText("Showing the first 10.")).toBeVisible();
  await expect(editor(page).getByRole("list", { name: "Matching tracks" }).locator("li")).toHaveCount(10);

  // The limit switched on with its field emptied.
  await editor(page).getByRole("switch", { name: "Limit the number of tracks" }).click();
  await editor(page).getByRole("spinbutton", { name: "Number of tracks" }).fill("");
  await expect(editor(page).locator("[data-zuno-part=problem]")).toHaveText("The limit must be a whole number from 1 to 100,000.");
  await expect(create).toBeDisabled();
  await editor(page).getByRole("spinbutton", { name: "Number of tracks" }).fill("5");
  await expect(total(page)).toHaveText(/^5 tracks · /, shows);

  await editor(page).getByRole("textbox", { name: "Name" }).fill("  ");
  await create.click();
  await expect(editor(page).getByText("Enter a name.")).toBeVisible();
  expect(await fake.argsOf("playlist_smart_create")).toEqual([]);
});

test("editing: an untouched close closes at once, the limit switched on and off counts as unchanged, a changed rule asks first", async ({ page, fake, product }) => {
  await openShell(page, product, [{ name: "Recent years", smart: true, rules: yearRules }]);
  await playlistMenu(page, "Recent years", "Edit rules…");
  await expect(editor(page).getByRole("heading", { name: 'Rules of "Recent years"' })).toBeVisible();
  await expect(control(page, "Match all or any rule")).toBeFocused();
  await expect(editor(page).getByRole("spinbutton", { name: "Rule 1: value" })).toHaveValue("2000");
  await page.keyboard.press("Escape");
  await expect(editor(page)).toHaveCount(0);

  await playlistMenu(page, "Recent years", "Edit rules…");
  const limit = editor(page).getByRole("switch", { name: "Limit the number of tracks" });
  await limit.click();
  await limit.click();
  await editor(page).getByRole("button", { name: "Cancel" }).click();
  await expect(editor(page)).toHaveCount(0);

  await playlistMenu(page, "Recent years", "Edit rules…");
  await choose(page, "Rule 1: condition", "is less than");
  await page.keyboard.press("Escape");
  await expect(editor(page).getByText("Discard your changes?")).toBeVisible();
  await editor(page).getByRole("button", { name: "Keep editing" }).click();
  await expect(control(page, "Rule 1: condition")).toHaveText("is less than");
  await editor(page).getByRole("button", { name: "Close" }).click();
  await editor(page).getByRole("button", { name: "Discard", exact: true }).click();
  await expect(editor(page)).toHaveCount(0);
  expect(await fake.argsOf("playlist_smart_update")).toEqual([]);
});

test("a refused save keeps the dialog and the edits and says why; a failed preview offers a retry", async ({ page, fake, product }) => {
  await openShell(page, product, [{ name: "Recent years", smart: true, rules: yearRules }]);
  await fake.reject("playlist_smart_preview", { code: "DB_PLAYLISTS_READ_FAILED", message: "disk", severity: "high" });
  await playlistMenu(page, "Recent years", "Edit rules…");
  const failed = editor(page).locator("[data-zuno=error-state]");
  await expect(failed).toBeVisible(shows);
  await fake.restore("playlist_smart_preview");
  await failed.getByRole("button", { name: "Try again" }).click();
  // Years run 1961 to 2000 over the 40 tracks.
  await expect(total(page)).toHaveText(/^1 track · /, shows);

  await editor(page).getByRole("spinbutton", { name: "Rule 1: value" }).fill("1990");
  await expect(total(page)).toHaveText(/^11 tracks · /, shows);
  await fake.reject("playlist_smart_update", { code: "SMART_RULES_INVALID", message: "the value does not fit the field and operator", severity: "warning" });
  await editor(page).getByRole("button", { name: "Save" }).click();
  await expect(toasts(page)).toContainText(["These smart playlist rules can't be used. Check the rules and try again."]);
  await expect(editor(page)).toBeVisible();
  await expect(editor(page).getByRole("spinbutton", { name: "Rule 1: value" })).toHaveValue("1990");

  await fake.restore("playlist_smart_update");
  await editor(page).getByRole("button", { name: "Save" }).click();
  await expect(editor(page)).toHaveCount(0);
  expect((await fake.argsOf("playlist_smart_update")).at(-1)).toMatchObject({ id: 1, rules: { rules: [{ type: "rule", field: "year", op: "gte", value: 1990 }] } });
});

test("without labels the label value is disabled with its note; a folder rule shows the library folders, and a gone folder blocks the save", async ({ page, fake, product }) => {
  const rootRules: SmartRules = { ...yearRules, rules: [{ type: "rule", field: "root", op: "is", value: 1 }] };
  const goneRules: SmartRules = { ...yearRules, rules: [{ type: "rule", field: "root", op: "is_not", value: 9 }] };
  await page.addInitScript(() => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: { state: { libraryFolders: { roots: unknown[] } } } } }).__ZUNO_FAKE__.core.state;
    state.libraryFolders.roots = [{ id: 1, path: "/music/main", enabled: true, status: "ok", addedAtMs: 0, lastScanAtMs: null, trackCount: 40, excludes: [] }];
  });
  await openShell(page, product, [
    { name: "Main folder", smart: true, rules: rootRules },
    { name: "Gone folder", smart: true, rules: goneRules },
  ]);
  await newSmartPlaylist(page);
  await editor(page).getByRole("button", { name: "Add rule" }).click();
  await choose(page, "Rule 1: field", "Label");
  await expect(control(page, "Rule 1: value")).toBeDisabled();
  await expect(control(page, "Rule 1: value")).toHaveText("Pick a label");
  await expect(editor(page).getByText("Create a label first (Settings → Library).")).toBeVisible();
  await editor(page).getByRole("button", { name: "Cancel" }).click();
  await editor(page).getByRole("button", { name: "Discard", exact: true }).click();

  await playlistMenu(page, "Main folder", "Edit rules…");
  await expect(control(page, "Rule 1: field")).toHaveText("Folder");
  await expect(control(page, "Rule 1: value")).toHaveText("/music/main");
  await expect(editor(page).getByRole("button", { name: "Save" })).toBeEnabled();
  await page.keyboard.press("Escape");
  await expect(editor(page)).toHaveCount(0);

  await playlistMenu(page, "Gone folder", "Edit rules…");
  await expect(control(page, "Rule 1: condition")).toHaveText("is not");
  await expect(editor(page).locator("[data-zuno-part=problem]")).toHaveText("Rule 1 needs a value, or its range is out of order.");
  await expect(editor(page).getByRole("button", { name: "Save" })).toBeDisabled();
  await editor(page).getByRole("spinbutton", { name: "Number of tracks" }).press("Enter");
  expect(await fake.argsOf("playlist_smart_update")).toEqual([]);
});

test('"Refresh from rules" is offered for a snapshot only, and shows refreshed', async ({ page, fake, product }) => {
  await openShell(page, product, [
    { name: "Kept", smart: true, snapshot: true, rules: { ...yearRules, sort: { ...yearRules.sort, live: false } } },
    { name: "Live", smart: true, rules: yearRules },
  ]);
  await page.locator(playlistRow("Live")).click({ button: "right" });
  const menu = page.getByRole("menu", { name: "Playlist actions" });
  await expect(menu.getByRole("menuitem", { name: "Edit rules…" })).toBeVisible();
  await expect(menu.getByRole("menuitem", { name: "Refresh from rules" })).toHaveCount(0);
  await page.keyboard.press("Escape");
  await playlistMenu(page, "Kept", "Refresh from rules");
  await expect(toasts(page)).toContainText(['Refreshed "Kept"']);
  expect(await fake.argsOf("playlist_smart_refresh")).toEqual([{ id: 1 }]);
});

test("keyboard only: add a group, a rule inside it, remove it, and focus lands where each step says", async ({ page, fake, product }) => {
  await openShell(page, product);
  await newSmartPlaylist(page);
  const status = editor(page).locator('[role="status"]');
  const addGroup = editor(page).getByRole("button", { name: "Add group" });
  await addGroup.focus();
  await page.keyboard.press("Enter");
  await expect(control(page, "Rule 1: field")).toBeFocused();
  await expect(status).toHaveText("Rule 1 added");
  const group = editor(page).locator("[data-zuno-part=group]");
  await expect(control(page, "Match all or any rule in this group")).toHaveText("any");

  await group.getByRole("button", { name: "Add rule" }).focus();
  await page.keyboard.press("Enter");
  await expect(control(page, "Rule 2: field")).toBeFocused();
  await expect(status).toHaveText("Rule 2 added");
  // Choosing a field with the keyboard: open, step, pick.
  await page.keyboard.press("ArrowDown");
  await page.getByRole("option", { name: "Year", exact: true }).press("Enter");
  await expect(control(page, "Rule 2: field")).toHaveText("Year");
  await expect(editor(page).getByRole("spinbutton", { name: "Rule 2: value" })).toHaveValue("2000");

  await editor(page).getByRole("button", { name: "Remove rule 2" }).focus();
  await page.keyboard.press("Enter");
  const topAdd = editor(page).locator("[data-zuno-part=rules] + div").getByRole("button", { name: "Add rule" });
  await expect(topAdd).toBeFocused();
  await expect(status).toHaveText("Rule removed");
  await editor(page).getByRole("button", { name: "Remove rule 1" }).focus();
  await page.keyboard.press("Enter");
  await expect(group).toHaveCount(0);
  await expect(topAdd).toBeFocused();
  // The preview follows the document back to no rules at all.
  await expect.poll(async () => ((await fake.argsOf("playlist_smart_preview")).at(-1)?.rules as SmartRules | undefined)?.rules).toEqual([]);
});
