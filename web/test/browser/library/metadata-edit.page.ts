// The metadata dialog against the fake core, opened from a track list's "Edit metadata…": what
// the selection shares, the pending edits and their checks, saving them in the order first
// made, reverting one field or all, the failures, and closing.
import type { Page } from "@playwright/test";

import type { MetadataValueDto } from "../../../ipc/generated/wire-types";
import { expect, test } from "../fixtures";

const dialog = (page: Page) => page.locator("[data-zuno=metadata-edit]");
const field = (page: Page, name: string) => dialog(page).locator(`[data-zuno-part=field][data-field="${name}"]`);
const input = (page: Page, name: string) => field(page, name).locator("input");
const saveButton = (page: Page) => dialog(page).getByRole("button", { name: "Save" });
const row = (page: Page, index: number) => page.locator(`[data-zuno="track-row"][data-index="${index}"]`);

/** Opens the gallery with these edits already made, by track id. */
async function open(page: Page, gallery: string, edits: Record<number, Record<string, MetadataValueDto>> = {}) {
  await page.addInitScript((made) => {
    (window as unknown as { __ZUNO_FAKE__: { core: { state: { metadataOverrides: { edits: unknown } } } } }).__ZUNO_FAKE__.core.state.metadataOverrides.edits = made;
  }, edits);
  await page.goto(`${gallery}/library/track-details`);
}

/** Selects the rows from `first` to `last` and opens the dialog from the context menu. */
async function editRows(page: Page, first: number, last = first) {
  await row(page, first).click();
  if (last !== first) await row(page, last).click({ modifiers: ["Shift"] });
  await row(page, first).click({ button: "right" });
  await page.getByRole("menu").getByRole("menuitem", { name: "Edit metadata…" }).click();
  await expect(dialog(page)).toBeVisible();
  // The first states of a page load, which a busy machine can take seconds to bring.
  await expect(input(page, "title")).toBeVisible({ timeout: 15_000 });
}

test("a selection of two: shared values shown, mixed ones empty with Different values, Save off until an edit", async ({ page, fake, gallery }) => {
  await open(page, gallery);
  await editRows(page, 0, 1);
  await expect(dialog(page).locator("[data-zuno-part=description]")).toHaveText("Metadata for 2 tracks");
  await expect(dialog(page)).toContainText("Your changes are kept in Zuno. The music files are never changed.");
  expect(await fake.argsOf("metadata_override_state")).toEqual([{ ids: [1, 2] }]);

  await expect(input(page, "title")).toBeFocused();
  await expect(input(page, "title")).toHaveValue("");
  await expect(input(page, "title")).toHaveAttribute("placeholder", "Different values");
  await expect(field(page, "title").locator("[data-zuno-part=hint]")).toHaveText("The tracks differ. Leave it alone to keep each one.");
  await expect(input(page, "discNo")).toHaveValue("1");
  await expect(input(page, "discNo")).toHaveAttribute("inputmode", "numeric");
  await expect(field(page, "genres").locator("[data-zuno-part=hint]")).toHaveText(
    "The tracks differ. Leave it alone to keep each one. · Separate names with a semicolon (;).",
  );
  await expect(dialog(page).locator("[data-zuno-part=field]")).toHaveCount(9);
  const order = await dialog(page).locator("[data-zuno-part=field]").evaluateAll((fields) => fields.map((f) => f.getAttribute("data-field")));
  expect(order).toEqual(["title", "artists", "album", "albumArtist", "year", "genres", "trackNo", "discNo", "compilation"]);
  await expect(saveButton(page)).toBeDisabled();

  await input(page, "title").fill("x");
  await expect(field(page, "title").locator("[data-zuno-part=hint]")).toHaveCount(0);
  await expect(saveButton(page)).toBeEnabled();
});

test("an invalid edit marks its input, shows the rule and keeps Save off", async ({ page, fake, gallery }) => {
  void fake;
  await open(page, gallery);
  await editRows(page, 0);
  await input(page, "year").fill("12a");
  await expect(input(page, "year")).toHaveAttribute("aria-invalid", "true");
  await expect(field(page, "year").getByRole("alert")).toHaveText("Use a whole number from 1 to 9999, or leave it empty.");
  await input(page, "title").fill("  ");
  await expect(field(page, "title").getByRole("alert")).toHaveText("The title can't be empty.");
  await expect(saveButton(page)).toBeDisabled();
  await input(page, "year").fill("");
  await input(page, "title").fill("Fine");
  await expect(dialog(page).getByRole("alert")).toHaveCount(0);
  await expect(saveButton(page)).toBeEnabled();
});

test("Save sends the edits in the order first made, then closes", async ({ page, fake, gallery }) => {
  await open(page, gallery);
  await editRows(page, 0, 2);
  await input(page, "year").fill("1999");
  await input(page, "artists").fill("a;; ;b");
  await input(page, "title").fill(" New title ");
  // Changing the year again keeps its place.
  await input(page, "year").fill("");
  await saveButton(page).click();
  await expect(dialog(page)).toHaveCount(0);
  expect(await fake.argsOf("metadata_override_set")).toEqual([
    {
      ids: [1, 2, 3],
      edits: [
        { field: "year", value: { kind: "number", value: null } },
        { field: "artists", value: { kind: "list", value: ["a", "b"] } },
        { field: "title", value: { kind: "text", value: "New title" } },
      ],
    },
  ]);
});

test("the compilation box is indeterminate while the tracks differ; a click makes it a flag edit", async ({ page, fake, gallery }) => {
  await open(page, gallery, { 2: { compilation: { kind: "flag", value: true } } });
  await editRows(page, 0, 1);
  const box = field(page, "compilation").locator("[data-zuno=checkbox]");
  await expect(box).toHaveAttribute("data-state", "indeterminate");
  expect(await box.evaluate((element) => (element as HTMLInputElement).indeterminate)).toBe(true);
  await expect(field(page, "compilation")).toContainText("Part of a compilation (Various Artists)");
  await box.click();
  await expect(box).toHaveAttribute("data-state", "checked");
  await saveButton(page).click();
  await expect(dialog(page)).toHaveCount(0);
  expect(await fake.argsOf("metadata_override_set")).toEqual([{ ids: [1, 2], edits: [{ field: "compilation", value: { kind: "flag", value: true } }] }]);
});

test("a failed save is told; the dialog stays with its edits and the states reload", async ({ page, fake, gallery }) => {
  await open(page, gallery);
  await editRows(page, 0);
  await fake.reject("metadata_override_set", { code: "DB_OVERRIDES_WRITE_FAILED", message: "disk full", severity: "high" });
  await input(page, "album").fill("Mine");
  await saveButton(page).click();
  await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't save the metadata change.");
  await expect(dialog(page)).toBeVisible();
  await expect(input(page, "album")).toHaveValue("Mine");
  await expect(saveButton(page)).toBeEnabled();
  await expect.poll(async () => (await fake.argsOf("metadata_override_state")).length).toBe(2);
});

test("an edited field shows its badge and the file's value; Revert clears that field and the states reload", async ({ page, fake, gallery }) => {
  await open(page, gallery, { 1: { album: { kind: "text", value: "Mine" }, year: { kind: "number", value: 2001 } } });
  await editRows(page, 0);
  await expect(input(page, "album")).toHaveValue("Mine");
  await expect(field(page, "album").locator("[data-zuno-part=edited]")).toHaveText("Edited");
  await expect(field(page, "album").locator("[data-zuno-part=hint]")).toHaveText("In the file: Album 001");
  await expect(field(page, "title").locator("[data-zuno-part=edited]")).toHaveCount(0);

  await input(page, "album").fill("Pending");
  await input(page, "title").fill("Kept");
  await field(page, "album").getByRole("button", { name: "Revert Album to the file's tag" }).click();
  await expect(input(page, "album")).toHaveValue("Album 001");
  await expect(field(page, "album").locator("[data-zuno-part=edited]")).toHaveCount(0);
  expect(await fake.argsOf("metadata_override_clear")).toEqual([{ ids: [1], fields: ["album"] }]);
  expect((await fake.argsOf("metadata_override_state")).length).toBe(2);
  // Only the reverted field's pending edit goes.
  await expect(input(page, "title")).toHaveValue("Kept");
  await expect(input(page, "year")).toHaveValue("2001");
});

test("Revert all to file tags sends no field list; the badges and the button go once the states reload", async ({ page, fake, gallery }) => {
  await open(page, gallery, { 2: { genres: { kind: "list", value: ["Mine"] } }, 3: { genres: { kind: "list", value: ["Mine"] } } });
  await editRows(page, 0, 2);
  await expect(field(page, "genres").locator("[data-zuno-part=edited]")).toHaveText("Edited on 2 tracks");
  await input(page, "genres").fill("Other");
  await dialog(page).getByRole("button", { name: "Revert all to file tags" }).click();
  await expect(field(page, "genres").locator("[data-zuno-part=edited]")).toHaveCount(0);
  await expect(dialog(page).getByRole("button", { name: "Revert all to file tags" })).toHaveCount(0);
  expect(await fake.argsOf("metadata_override_clear")).toEqual([{ ids: [1, 2, 3], fields: null }]);
  expect((await fake.argsOf("metadata_override_state")).length).toBe(2);
  await expect(input(page, "genres")).toHaveValue("");
  await expect(saveButton(page)).toBeDisabled();
});

test("a failed revert is told, keeps the edit, and the states still reload", async ({ page, fake, gallery }) => {
  await open(page, gallery, { 1: { album: { kind: "text", value: "Mine" } } });
  await editRows(page, 0);
  await fake.reject("metadata_override_clear", { code: "DB_OVERRIDES_WRITE_FAILED", message: "disk full", severity: "high" });
  await input(page, "album").fill("Pending");
  await field(page, "album").getByRole("button", { name: "Revert Album to the file's tag" }).click();
  await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't save the metadata change.");
  await expect.poll(async () => (await fake.argsOf("metadata_override_state")).length).toBe(2);
  await expect(input(page, "album")).toHaveValue("Pending");
  await expect(field(page, "album").locator("[data-zuno-part=edited]")).toHaveText("Edited");
});

test("a failed load offers Try again, which loads the states", async ({ page, fake, gallery }) => {
  await page.clock.install();
  await fake.beforeLoad("reject", "metadata_override_state", { code: "DB_OVERRIDES_READ_FAILED", message: "locked", severity: "high" });
  await open(page, gallery);
  await row(page, 0).click({ button: "right" });
  await page.getByRole("menu").getByRole("menuitem", { name: "Edit metadata…" }).click();
  // The cache's own two retries, 1 s and then 2 s later, before the dialog gives up.
  const asked = async () => (await fake.argsOf("metadata_override_state")).length;
  await expect.poll(asked).toBeGreaterThanOrEqual(1);
  await page.clock.runFor(1_000);
  await expect.poll(asked).toBeGreaterThanOrEqual(2);
  await page.clock.runFor(2_000);
  await expect.poll(asked).toBe(3);
  await expect(dialog(page).getByRole("alert")).toHaveText(/Couldn't load the metadata of these tracks\./);
  await fake.restore("metadata_override_state");
  await dialog(page).getByRole("button", { name: "Try again" }).click();
  await expect(input(page, "title")).toHaveValue("Track 1");
});

for (const { how, close } of [
  { how: "Cancel", close: (page: Page) => dialog(page).getByRole("button", { name: "Cancel" }).click() },
  { how: "Escape", close: (page: Page) => page.keyboard.press("Escape") },
  { how: "the close button", close: (page: Page) => dialog(page).getByRole("button", { name: "Close" }).click() },
  { how: "a click outside", close: (page: Page) => page.mouse.click(5, 5) },
]) {
  test(`${how} closes without saving, and the edits are gone on reopening`, async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await editRows(page, 0);
    await input(page, "album").fill("Unsaved");
    await close(page);
    await expect(dialog(page)).toHaveCount(0);
    expect(await fake.argsOf("metadata_override_set")).toEqual([]);
    await row(page, 0).click({ button: "right" });
    await page.getByRole("menu").getByRole("menuitem", { name: "Edit metadata…" }).click();
    await expect(input(page, "album")).toHaveValue("Album 001");
  });
}
