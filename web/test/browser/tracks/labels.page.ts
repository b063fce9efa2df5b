import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";

const open = (page: Page, gallery: string, query = "") => page.goto(`${gallery}/collections/labels${query}`);
const row = (page: Page, index: number) => page.locator(`[data-zuno="track-row"][data-index="${index}"]`);
const picker = (page: Page) => page.getByRole("dialog", { name: "Labels" });
const labelRow = (page: Page, name: string) => picker(page).locator('[data-zuno-part="label-row"]').filter({ hasText: name });
const box = (page: Page, name: string) => labelRow(page, name).getByRole("checkbox");
const toasts = (page: Page) => page.locator("[data-zuno=toast]");

/** Selects every track of the list and opens the picker from its context menu. */
async function openPickerOnAll(page: Page): Promise<void> {
  await row(page, 0).click();
  await page.keyboard.press("Control+a");
  await row(page, 2).click({ button: "right" });
  await page.getByRole("menu", { name: "Track actions" }).getByRole("menuitem", { name: "Labels…" }).click();
  await expect(picker(page)).toBeVisible();
}

const allFive = [1, 2, 3, 4, 5];

test.describe("the label picker", () => {
  test("a label on 2 of 5 tracks is indeterminate; toggling puts it on all 5, again takes it off all 5", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?labels=Road trip|Calm&carry=1:1,2");
    await openPickerOnAll(page);
    await expect(picker(page)).toHaveAccessibleDescription("Labels for 5 tracks");
    const roadTrip = box(page, "Road trip");
    await expect(roadTrip).toHaveAttribute("data-state", "indeterminate");
    expect(await roadTrip.evaluate((input: HTMLInputElement) => input.indeterminate)).toBe(true);
    await expect(roadTrip).toHaveAccessibleDescription("on 2 of 5");
    await expect(box(page, "Calm")).toHaveAttribute("data-state", "unchecked");

    // One change at a time: while it runs every box is disabled.
    await fake.hold("label_assign");
    await roadTrip.click();
    await expect(roadTrip).toBeDisabled();
    await expect(box(page, "Calm")).toBeDisabled();
    await fake.release("label_assign");
    await expect(roadTrip).toHaveAttribute("data-state", "checked");
    await expect(labelRow(page, "Road trip")).not.toContainText("on 2 of 5");

    await roadTrip.click();
    await expect(roadTrip).toHaveAttribute("data-state", "unchecked");
    expect(await roadTrip.evaluate((input: HTMLInputElement) => input.indeterminate)).toBe(false);
    expect(await fake.argsOf("label_assign")).toEqual([
      { target: "track", ids: allFive, add: [1], remove: [] },
      { target: "track", ids: allFive, add: [], remove: [1] },
    ]);
  });

  test("a new label takes the next colour (green after three) and goes on every item", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?labels=Road trip|Calm|Loud");
    await openPickerOnAll(page);
    const field = picker(page).getByRole("textbox", { name: "New label" });
    const add = picker(page).getByRole("button", { name: "Add" });
    await expect(add).toBeDisabled();
    await field.fill("   ");
    await expect(add).toBeDisabled();
    await field.fill("  Focus ");
    await add.click();
    await expect(box(page, "Focus")).toHaveAttribute("data-state", "checked");
    await expect(field).toHaveValue("");
    await expect(labelRow(page, "Focus").locator("[data-zuno=label-dot]")).toHaveAttribute("data-color", "green");
    expect(await fake.argsOf("label_create")).toEqual([{ name: "Focus", color: "green" }]);
    expect(await fake.argsOf("label_assign")).toEqual([{ target: "track", ids: allFive, add: [4], remove: [] }]);
  });

  test("a name already taken is reported once with its own text, and nothing is assigned", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?labels=Road trip");
    await openPickerOnAll(page);
    const field = picker(page).getByRole("textbox", { name: "New label" });
    await field.fill("road TRIP");
    await field.press("Enter");
    await expect(toasts(page).filter({ hasText: "You already have a label with that name." })).toHaveCount(1);
    await expect(field).toHaveValue("road TRIP");
    expect(await fake.argsOf("label_assign")).toEqual([]);
  });

  test("a failed assignment is reported once and the boxes show the refetched usage", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?labels=Road trip&carry=1:1,2");
    await openPickerOnAll(page);
    const listsBefore = (await fake.argsOf("label_list")).length;
    await fake.reject("label_assign", { code: "DB_LABELS_WRITE_FAILED", message: "disk full", severity: "high" });
    await box(page, "Road trip").click();
    await expect(toasts(page)).toHaveCount(1);
    await expect(toasts(page)).toContainText("Couldn't save this label change.");
    await expect.poll(async () => (await fake.argsOf("label_list")).length).toBeGreaterThan(listsBefore);
    await expect(box(page, "Road trip")).toHaveAttribute("data-state", "indeterminate");
    await expect(box(page, "Road trip")).toBeEnabled();
  });

  test("with no labels it says so", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await openPickerOnAll(page);
    await expect(picker(page).locator('[data-zuno-part="empty"]')).toHaveText("You have no labels yet. Make one below.");
  });

  test("ids that cannot be resolved: reported once, Try again resolves them and reloads the list", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?labels=Road trip&carry=1:1,2");
    await fake.reject("tracks_ids", "list gone");
    await openPickerOnAll(page);
    await expect(picker(page).getByRole("alert")).toContainText("Couldn't load your labels.");
    await expect(toasts(page)).toHaveCount(1);
    await expect(toasts(page)).toContainText("Couldn't change the labels.");
    await expect(picker(page).getByRole("button", { name: "Add" })).toBeDisabled();
    const listsBefore = (await fake.argsOf("label_list")).length;
    await fake.reply("tracks_ids", allFive);
    await picker(page).getByRole("button", { name: "Try again" }).click();
    await expect(box(page, "Road trip")).toHaveAttribute("data-state", "indeterminate");
    expect((await fake.argsOf("label_list")).length).toBeGreaterThan(listsBefore);
    expect(await fake.argsOf("label_usage")).toEqual([{ target: "track", ids: allFive }]);
  });

  test("Done closes the picker", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery, "?labels=Road trip");
    await openPickerOnAll(page);
    await picker(page).getByRole("button", { name: "Done" }).click();
    await expect(picker(page)).toBeHidden();
  });
});

test.describe("the label filter", () => {
  const filter = (page: Page) => page.locator("[data-zuno=label-filter]");
  const selection = (page: Page) => page.locator("#label-selection");
  const menuItem = (page: Page, name: string) => page.getByRole("menu", { name: "Filter by label" }).getByRole("menuitemcheckbox", { name });

  test("with no labels nothing is drawn", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await expect(row(page, 0)).toBeVisible();
    await expect.poll(async () => (await fake.argsOf("label_list")).length).toBeGreaterThan(0);
    await expect(filter(page)).toHaveCount(0);
  });

  test("toggling appends at the end or removes; pills follow the list's order and remove their label", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery, "?labels=Road trip|Calm|Loud");
    const button = filter(page).getByRole("button", { name: "Labels" });
    await button.click();
    await menuItem(page, "Loud").click();
    await menuItem(page, "Road trip").click();
    await expect(selection(page)).toHaveText("3,1");
    await expect(menuItem(page, "Loud")).toHaveAttribute("aria-checked", "true");
    await menuItem(page, "Loud").click();
    await expect(selection(page)).toHaveText("1");
    await menuItem(page, "Calm").click();
    await expect(selection(page)).toHaveText("1,2");
    await page.keyboard.press("Escape");
    await expect(filter(page).locator('[data-zuno-part="chip"]')).toHaveText(["Road trip", "Calm"]);
    await filter(page).getByRole("button", { name: "Remove the filter Road trip" }).click();
    await expect(selection(page)).toHaveText("2");
    await expect(filter(page).locator('[data-zuno-part="chip"]')).toHaveText(["Calm"]);
  });

  test("unavailable: the button is disabled and no pill is drawn", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery, "?labels=Road trip|Calm&selected=2&unavailable=1");
    await expect(filter(page).getByRole("button", { name: "Labels" })).toBeDisabled();
    await expect(filter(page).locator('[data-zuno-part="chip"]')).toHaveCount(0);
  });
});
