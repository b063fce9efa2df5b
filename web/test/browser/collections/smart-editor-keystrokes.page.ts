// Quick typing into the smart playlist editor's values, the label picker's new label and the
// settings' label rename on a page whose CPU runs six times slower, against a core that answers
// the preview and the label commands 2 s late: every field keeps every keystroke, and what goes
// to the core holds exactly what was typed.
import type { Page } from "@playwright/test";

import type { SmartRules } from "../../../ipc/generated/wire-types";
import { expect, test, throttleCpu, typeFastOnSlowCpu, type FakeCoreControl } from "../fixtures";
import { playlistScene, sidebarPlaylists } from "./playlist-scene";

test.describe.configure({ timeout: 90_000 });

const shows = { timeout: 20_000 };
const editor = (page: Page) => page.locator("[data-zuno=smart-playlist-editor]");

/** The rules of the last preview the page asked for. */
const lastPreview = async (fake: FakeCoreControl) => (await fake.argsOf("playlist_smart_preview")).at(-1)?.rules as SmartRules | undefined;

async function slowCommands(page: Page, commands: string[]): Promise<void> {
  await page.addInitScript((slow: string[]) => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { slow(command: string, ms: number): void } } }).__ZUNO_FAKE__.core;
    for (const command of slow) core.slow(command, 2000);
  }, commands);
}

async function openEditorWithRule(page: Page, product: string) {
  await playlistScene(page, { tracks: 30 });
  await slowCommands(page, ["playlist_smart_preview"]);
  await page.goto(`${product}/home`);
  await expect(page.locator(`${sidebarPlaylists} [data-zuno-part=heading]`)).toBeVisible(shows);
  await page.getByRole("button", { name: "Playlist options" }).click();
  await page.getByRole("menuitem", { name: "New smart playlist…" }).click();
  await editor(page).getByRole("button", { name: "Add rule" }).click();
}

test('"Mira Solen" typed fast into a text value stays whole, and the last preview asks for it', async ({ page, fake, product }) => {
  await openEditorWithRule(page, product);
  const value = editor(page).getByRole("textbox", { name: "Rule 1: value" });
  await value.focus();
  const unthrottle = await typeFastOnSlowCpu(page, value, "Mira Solen");
  await expect(value).toHaveValue("Mira Solen");
  await unthrottle();
  await expect.poll(async () => (await lastPreview(fake))?.rules[0], shows).toMatchObject({ value: "Mira Solen" });
  await expect(editor(page).locator("[data-preview=total]")).toHaveText(/^0 tracks · /, shows);
  await expect(editor(page).locator("[data-preview=total]")).not.toHaveAttribute("data-busy", shows);
  await expect(value).toHaveValue("Mira Solen");
});

test('"12.5" typed into Length stays "12.5" and is sent as 750 seconds', async ({ page, fake, product }) => {
  await openEditorWithRule(page, product);
  await editor(page).getByRole("combobox", { name: "Rule 1: field" }).click();
  await page.getByRole("option", { name: "Length (min)", exact: true }).click();
  const minutes = editor(page).getByRole("spinbutton", { name: "Rule 1: value" });
  await expect(minutes).toHaveValue("1");
  await minutes.fill("");
  const unthrottle = await typeFastOnSlowCpu(page, minutes, "12.5");
  await expect(minutes).toHaveValue("12.5");
  await unthrottle();
  await expect.poll(async () => (await lastPreview(fake))?.rules[0], shows).toEqual({
    type: "rule",
    field: "duration",
    op: "is",
    value: 750,
  });
  await minutes.blur();
  await expect(minutes).toHaveValue("12.5");
});

test('the label picker\'s "New label" keeps "Noite fria" while label_create is slow', async ({ page, fake, product }) => {
  await playlistScene(page, { tracks: 10 });
  await slowCommands(page, ["label_create"]);
  await page.goto(`${product}/tracks`);
  const row = page.locator('[data-zuno="track-row"][data-index="0"]');
  await expect(row).toBeVisible(shows);
  await row.click({ button: "right" });
  await page.getByRole("menu", { name: "Track actions" }).getByRole("menuitem", { name: "Labels…" }).click();
  const field = page.locator("[data-zuno=label-picker]").getByRole("textbox", { name: "New label" });
  await field.focus();
  const unthrottle = await typeFastOnSlowCpu(page, field, "Noite fria");
  await expect(field).toHaveValue("Noite fria");
  await field.press("Enter");
  await unthrottle();
  await expect.poll(async () => (await fake.argsOf("label_create")).map((args) => args.name), shows).toEqual(["Noite fria"]);
  await expect(field).toHaveValue("", shows);
});

test('the settings\' rename field keeps "Noites de verão" while the labels are read again and label_update is slow', async ({ page, fake, product }) => {
  await page.addInitScript(() => {
    const labels = (window as unknown as { __ZUNO_FAKE__: { core: { state: { labels: { list: unknown[]; nextId: number; carriers: { track: Record<number, number[]> } } } } } }).__ZUNO_FAKE__
      .core.state.labels;
    labels.list.push({ id: 1, name: "Rock", color: "red" });
    labels.carriers.track[1] = [];
    labels.nextId = 2;
  });
  await slowCommands(page, ["label_update", "label_list"]);
  await page.goto(`${product}/settings?section=${encodeURIComponent(JSON.stringify("library"))}`);
  const field = page.locator("#setting-labels").getByRole("textbox", { name: "Name of the label Rock", exact: true });
  await expect(field).toBeVisible(shows);
  await field.fill("");
  const unthrottle = await throttleCpu(page, 6);
  await field.pressSequentially("Noites ", { delay: 0 });
  await fake.emit("collections:changed", { scope: "labels" });
  await field.pressSequentially("de verão", { delay: 0 });
  await expect(field).toHaveValue("Noites de verão");
  await field.press("Enter");
  await unthrottle();
  await expect.poll(() => fake.argsOf("label_update"), shows).toEqual([{ id: 1, name: "Noites de verão", color: null }]);
});
