// The playlist client's flows on the gallery's scene over the fake core: adding from the track
// menu with the duplicate question, delete and Undo, playing an empty playlist, the name dialog's
// refusal of an empty name and a refusal with its own text.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";

const open = (page: Page, gallery: string, query: string) => page.goto(`${gallery}/collections/playlists${query}`);
const row = (page: Page, index: number) => page.locator(`[data-zuno="track-row"][data-index="${index}"]`);
const picker = (page: Page) => page.getByRole("dialog", { name: "Add to playlist" });
const prompt = (page: Page) => page.getByRole("alertdialog", { name: "Already in this playlist" });
const toasts = (page: Page) => page.locator("[data-zuno=toast]");

/** Selects rows `first` to `last` (by index) and opens "Add to playlist…" from their menu. */
async function openPickerOn(page: Page, first: number, last: number): Promise<void> {
  await row(page, first).click();
  if (last > first) await row(page, last).click({ modifiers: ["Shift"] });
  await row(page, last).click({ button: "right" });
  await page.getByRole("menu", { name: "Track actions" }).getByRole("menuitem", { name: "Add to playlist…" }).click();
  await expect(picker(page)).toBeVisible();
}

test.describe("adding to a playlist", () => {
  test("three selected rows open the picker for 3 tracks, with its search focused", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Mix");
    await openPickerOn(page, 0, 2);
    await expect(picker(page)).toHaveAccessibleDescription("3 tracks");
    await expect(picker(page).getByRole("searchbox", { name: "Find a playlist" })).toBeFocused();
    await expect(picker(page).locator("[data-zuno-part=row]")).toHaveText([/Mix/]);
    // Opening asks for nothing beyond the list.
    expect((await fake.calls()).map((call) => call.command).filter((command) => command.startsWith("playlist_") && command !== "playlist_list")).toEqual([]);
  });

  test("ten tracks of which four are there: the count, three buttons, and Skip sends skip and shows the answered counts", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Mix&items=1:2,4,6,8");
    await openPickerOn(page, 0, 9);
    await picker(page).locator("[data-zuno-part=row]", { hasText: "Mix" }).click();
    await expect(prompt(page)).toBeVisible();
    await expect(picker(page)).toHaveCount(0);
    await expect(prompt(page).locator("[data-zuno-part=body]")).toHaveText('4 of these tracks are already in "Mix".');
    await expect(prompt(page).getByRole("button")).toHaveText(["Cancel", "Skip duplicates", "Add anyway"]);
    await expect(prompt(page).getByRole("button", { name: "Skip duplicates" })).toBeFocused();
    await prompt(page).getByRole("button", { name: "Skip duplicates" }).click();
    await expect(toasts(page).filter({ hasText: 'Added 6 tracks to "Mix" (4 skipped)' })).toHaveCount(1);
    await expect(prompt(page)).toHaveCount(0);
    expect(await fake.argsOf("playlist_add_tracks")).toEqual([{ id: 1, trackIds: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], at: null, onDuplicate: "skip" }]);
  });

  test("one track that is there already: the text for all, no Skip, and Add anyway focused", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Mix&items=1:1");
    await openPickerOn(page, 0, 0);
    await picker(page).getByRole("searchbox").fill("mix");
    await picker(page).getByRole("searchbox").press("Enter");
    await expect(prompt(page).locator("[data-zuno-part=body]")).toHaveText('This track is already in "Mix".');
    await expect(prompt(page).getByRole("button", { name: "Skip duplicates" })).toHaveCount(0);
    await expect(prompt(page).getByRole("button", { name: "Add anyway" })).toBeFocused();
    await prompt(page).getByRole("button", { name: "Cancel" }).click();
    await expect(prompt(page)).toHaveCount(0);
    expect(await fake.argsOf("playlist_add_tracks")).toEqual([]);
  });

  test("the picker leaves smart playlists out, offers a new playlist named by the query, and creates it with the tracks", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Rocks&smart=Rock radio");
    await openPickerOn(page, 0, 1);
    await expect(picker(page).locator("[data-zuno-part=row]")).toHaveText([/Rocks/]);
    await picker(page).getByRole("searchbox").fill(" rock ");
    await expect(picker(page).locator("[data-zuno-part=new]")).toHaveText('New playlist "rock"');
    await picker(page).getByRole("searchbox").press("Enter");
    await expect(toasts(page).filter({ hasText: 'Created "rock" with 2 tracks' })).toHaveCount(1);
    expect(await fake.argsOf("playlist_create")).toEqual([{ name: "rock", description: null, trackIds: [1, 2] }]);
  });
});

test("a list that cannot be loaded shows the error block, and Try again loads it", async ({ page, fake, gallery }) => {
  await fake.beforeLoad("reject", "playlist_list", "disk gone");
  await open(page, gallery, "?playlists=Mix");
  await openPickerOn(page, 0, 0);
  const failed = picker(page).locator("[data-zuno=error-state]");
  // The list's two retries come first.
  await expect(failed.locator("[data-zuno-part=title]")).toHaveText("Couldn't load your playlists.", { timeout: 10_000 });
  await fake.restore("playlist_list");
  await failed.getByRole("button", { name: "Try again" }).click();
  await expect(picker(page).locator("[data-zuno-part=row]")).toHaveText([/Mix/]);
});

test.describe("the playlist actions", () => {
  test("delete, then Undo pressed twice: the playlist is back, restored once", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Mix|Jazz");
    const playlists = page.locator("#playlists > li");
    await expect(playlists).toHaveCount(2);
    await page.getByRole("button", { name: "Delete Mix" }).click();
    await expect(playlists).toHaveCount(1);
    const toast = toasts(page).filter({ hasText: 'Deleted "Mix"' });
    await toast.getByRole("button", { name: "Undo" }).dblclick();
    await expect(playlists).toHaveCount(2);
    expect(await fake.argsOf("playlist_restore")).toEqual([{ id: 1 }]);
  });

  test("playing an empty playlist says so and queues nothing", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Empty");
    await page.getByRole("button", { name: "Play Empty" }).click();
    await expect(toasts(page).filter({ hasText: '"Empty" has no tracks yet.' })).toHaveCount(1);
    expect(await fake.argsOf("play_queue")).toEqual([]);
  });

  test("a name of spaces is refused under the field and nothing is sent", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Mix");
    await page.getByRole("button", { name: "New playlist" }).click();
    const dialog = page.getByRole("dialog", { name: "New playlist" });
    const field = dialog.getByRole("textbox", { name: "Name" });
    await expect(field).toBeFocused();
    await expect(dialog.getByRole("alert")).toHaveCount(0);
    await field.fill("   ");
    await dialog.getByRole("button", { name: "Create" }).click();
    await expect(dialog.getByRole("alert")).toHaveText("Enter a name.");
    await expect(field).toHaveAttribute("aria-invalid", "true");
    expect(await fake.argsOf("playlist_create")).toEqual([]);
  });

  test("at the limit of playlists a new one is refused with the limit's own text, and the dialog stays", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?many=1000");
    await page.getByRole("button", { name: "New playlist" }).click();
    const dialog = page.getByRole("dialog", { name: "New playlist" });
    await dialog.getByRole("textbox", { name: "Name" }).fill("One more");
    await dialog.getByRole("button", { name: "Create" }).click();
    await expect(toasts(page).filter({ hasText: "You've reached the limit of playlists. Delete one to make a new one." })).toHaveCount(1);
    await expect(toasts(page).filter({ hasText: "Couldn't create the playlist." })).toHaveCount(0);
    await expect(dialog).toBeVisible();
    expect(await fake.argsOf("playlist_create")).toEqual([{ name: "One more", description: null, trackIds: [] }]);
  });

  test("a rename starts from the name, selected, and saves the trimmed text", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playlists=Mix");
    await page.getByRole("button", { name: "Rename Mix" }).click();
    const dialog = page.getByRole("dialog", { name: "Rename playlist" });
    const field = dialog.getByRole("textbox", { name: "Name" });
    await expect(field).toHaveValue("Mix");
    expect(await field.evaluate((input: HTMLInputElement) => [input.selectionStart, input.selectionEnd])).toEqual([0, 3]);
    await field.fill("  Night mix ");
    await dialog.getByRole("button", { name: "Save" }).click();
    await expect(dialog).toHaveCount(0);
    await expect(page.locator("#playlists > li")).toHaveText([/Night mix/]);
    expect(await fake.argsOf("playlist_rename")).toEqual([{ id: 1, name: "Night mix" }]);
  });
});
