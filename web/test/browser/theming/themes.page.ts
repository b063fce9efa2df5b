// Choosing, making and sharing themes in the Appearance tab against the fake core: the list and
// its menus, activation and its failure, delete with Undo, export, the editor's create and its
// failed save, the discard question, the import preview, and fast typing while the core is slow.
import type { Locator, Page } from "@playwright/test";

import { expect, test, throttleCpu } from "../fixtures";
import { rootComputed, themingScene } from "./theming-scene";

test.describe.configure({ timeout: 90_000 });

const card = (page: Page, id: string) => page.locator(`[data-zuno=theme-card][data-theme-id="${id}"]`);
const menuOf = (page: Page, name: string) => page.getByRole("button", { name: `Actions for ${name}`, exact: true });
const editor = (page: Page) => page.locator("[data-zuno=theme-builder]");
const toasts = (page: Page) => page.locator("[data-zuno=toast]");
const hexField = (page: Page, label: string) => editor(page).getByRole("textbox", { name: `${label}, hex value`, exact: true });
const previewValue = (page: Page, name: string) =>
  page.locator("[data-zuno=theme-builder] [data-zuno=theme-preview]").evaluate((element, property) => getComputedStyle(element).getPropertyValue(property).trim(), name);

/** A theme of the user's own beside the built-in ones, with a field the page does not know. */
const mine = { from: "rirev", change: { id: "mine", name: "Mine", x_future: { kept: [1, 2] } } };

async function openAppearance(page: Page, product: string) {
  await page.goto(`${product}/settings?section=appearance`);
  await expect(page.locator("[data-zuno=setting-section][data-setting=themes]")).toBeVisible({ timeout: 20_000 });
}

async function menuItems(page: Page, name: string): Promise<string[]> {
  await menuOf(page, name).click();
  const menu = page.locator("[data-zuno=dropdown-menu]");
  const items = await menu.getByRole("menuitem").allTextContents();
  await page.keyboard.press("Escape");
  await expect(menu).toHaveCount(0);
  return items;
}

async function choose(page: Page, themeName: string, item: string) {
  await menuOf(page, themeName).click();
  await page.locator("[data-zuno=dropdown-menu]").getByRole("menuitem", { name: item, exact: true }).click();
}

const activations = async (fake: { argsOf(command: string): Promise<Record<string, unknown>[]> }) =>
  (await fake.argsOf("update_settings")).map((args) => (args.update as { value: { activeThemeId: string } }).value.activeThemeId);

test("the list: menus without Edit and Delete for bundled themes, one update_settings per activation, and a failed one shown", async ({ page, fake, product }) => {
  await themingScene(page, { userThemes: [mine] });
  await openAppearance(page, product);
  await expect(page.locator("[data-zuno=theme-card]")).toHaveCount(9);
  await expect(card(page, "rirev")).toHaveAttribute("aria-pressed", "true");
  await expect(card(page, "linen")).toHaveAttribute("aria-pressed", "false");

  expect(await menuItems(page, "Rirev")).toEqual(["Duplicate", "Export…"]);
  expect(await menuItems(page, "Mine")).toEqual(["Edit", "Duplicate", "Export…", "Delete"]);

  // Each card's menu button follows its card in tab order.
  await card(page, "linen").focus();
  await page.keyboard.press("Tab");
  await expect(menuOf(page, "Linen")).toBeFocused();

  await card(page, "linen").click();
  await expect(card(page, "linen")).toHaveAttribute("aria-pressed", "true");
  await expect.poll(() => rootComputed(page, "--background")).toBe("#f6f1e7");
  expect(await activations(fake)).toEqual(["linen"]);

  await fake.reject("update_settings", { code: "SOMETHING_ODD", message: "no", severity: "high", context: null });
  await card(page, "daybreak").click();
  await expect(toasts(page).filter({ hasText: "An error occurred. Please try again." })).toHaveCount(1);
  await expect(card(page, "linen")).toHaveAttribute("aria-pressed", "true");
  expect(await rootComputed(page, "--background")).toBe("#f6f1e7");
});

test("deleting the active theme activates the default; Undo saves the same theme back and activates it again", async ({ page, fake, product }) => {
  await themingScene(page, { userThemes: [mine] });
  await openAppearance(page, product);
  await card(page, "mine").click();
  await expect(card(page, "mine")).toHaveAttribute("aria-pressed", "true");
  const original = (await page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: { state: { themes: { catalog: { themes: { id: string }[] } } } } } }).__ZUNO_FAKE__.core.state.themes.catalog.themes.find((theme) => theme.id === "mine")))!;

  await choose(page, "Mine", "Delete");
  await expect(card(page, "mine")).toHaveCount(0);
  await expect(card(page, "rirev")).toHaveAttribute("aria-pressed", "true");
  expect(await fake.argsOf("theme_delete")).toEqual([{ id: "mine" }]);
  expect(await activations(fake)).toEqual(["mine", "rirev"]);

  const toast = toasts(page).filter({ hasText: "Deleted Mine" });
  await toast.getByRole("button", { name: "Undo" }).click();
  await expect(card(page, "mine")).toHaveAttribute("aria-pressed", "true");
  expect(await fake.argsOf("save_theme")).toEqual([{ item: original }]);
  expect(await activations(fake)).toEqual(["mine", "rirev", "mine"]);
  expect((original as { x_future?: unknown }).x_future).toEqual({ kept: [1, 2] });
});

test("Export shows the saved note when a file was written, nothing when the dialog was cancelled", async ({ page, fake, product }) => {
  await themingScene(page, {});
  await openAppearance(page, product);
  await fake.answerThemeExportDialog(true, false);
  await choose(page, "Linen", "Export…");
  await expect(toasts(page).filter({ hasText: "Saved Linen to a file" })).toHaveCount(1);
  await choose(page, "Linen", "Export…");
  await expect.poll(async () => (await fake.argsOf("theme_export")).length).toBe(2);
  expect(await fake.argsOf("theme_export")).toEqual([{ id: "linen" }, { id: "linen" }]);
  await expect(toasts(page).filter({ hasText: "to a file" })).toHaveCount(1);
});

test("a new theme: the preview alone takes the edits, save_theme gets the new id and every field, and the answered id is activated", async ({ page, fake, product }) => {
  await page.addInitScript(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { themes: { catalog: { themes: Record<string, unknown>[] } } } } } }).__ZUNO_FAKE__.core;
    const rirev = core.state.themes.catalog.themes.find((theme) => theme.id === "rirev")!;
    rirev.x_future = { kept: true };
    (rirev.typography as Record<string, unknown>).x_weight = 500;
  });
  await openAppearance(page, product);
  const create = page.getByRole("button", { name: "Create New Theme" });
  await create.click();

  const name = editor(page).getByRole("textbox", { name: "Theme name" });
  await expect(name).toBeFocused();
  await expect(name).toHaveValue("My Custom Theme");
  await expect(page.locator("#setting-theme_editor")).toContainText("Theme Creator");

  const preview = editor(page).locator("[data-zuno=theme-preview]");
  await expect(preview).toHaveAttribute("aria-hidden", "true");
  await expect(preview).toHaveAttribute("inert", "");
  await expect(preview).toHaveAttribute("data-density", "comfortable");

  const background = hexField(page, "Main Background");
  await background.fill("#102030");
  await expect.poll(() => previewValue(page, "--background")).toBe("#102030");
  expect(await rootComputed(page, "--background")).toBe("#161417");

  // A light secondary text on a light muted background: both fields name the other.
  await hexField(page, "Muted Background").fill("#eeeeee");
  await hexField(page, "Secondary Text").fill("#dddddd");
  const badge = (token: string) => editor(page).locator(`[data-zuno=color-field][data-token="${token}"] [data-zuno-part=contrast-badge]`);
  await expect(badge("muted")).toContainText("Hard to read on Secondary Text");
  await expect(badge("muted-foreground")).toHaveText("Hard to read on Muted Background (1.1:1)");
  await expect(badge("muted-foreground")).toHaveAttribute("title", "On Muted Background: 1.1:1, needs 4.5:1");
  await expect(editor(page).locator("[data-zuno-part=contrast-summary]")).toContainText(/color pairs? (is|are) hard to read/);
  expect(await rootComputed(page, "--muted")).not.toBe("#eeeeee");

  await name.fill("  Café Noir ");
  await editor(page).getByRole("button", { name: "Save Theme" }).click();
  await expect(toasts(page).filter({ hasText: "Theme saved successfully!" })).toHaveCount(1);
  await expect(editor(page)).toHaveCount(0);
  await expect(create).toBeFocused();

  const [saved] = (await fake.argsOf("save_theme")).map((args) => args.item as Record<string, unknown>);
  expect(saved).toMatchObject({ id: "cafe-noir", name: "Café Noir", x_future: { kept: true }, typography: { x_weight: 500 } });
  expect((saved!.colors as Record<string, string>).background).toBe("#102030");
  expect(Object.keys(saved!).sort()).toEqual(["appearance", "artwork_accent", "colors", "density", "id", "layout", "name", "radius", "schema_version", "shadows", "typography", "x_future"]);
  expect(await activations(fake)).toEqual(["cafe-noir"]);
  await expect(card(page, "cafe-noir")).toHaveAttribute("aria-pressed", "true");
  await expect.poll(() => rootComputed(page, "--background")).toBe("#102030");
});

// The editor's columns follow its own width, not the window's: beside the side panel a window of
// 1400 pixels leaves the settings too narrow for the preview beside the fields.
for (const { width, beside } of [
  { width: 1400, beside: false },
  { width: 1760, beside: true },
]) {
  test(`at ${width} pixels beside the side panel every hex field is whole, the preview ${beside ? "beside" : "under"} the fields`, async ({ page, fake, product }) => {
    void fake;
    await page.setViewportSize({ width, height: 900 });
    await openAppearance(page, product);
    await page.getByRole("button", { name: "Create New Theme" }).click();
    await expect(editor(page)).toBeVisible();
    const layout = await editor(page).evaluate((builder) => {
      const box = (element: Element) => element.getBoundingClientRect();
      const cut = [...builder.querySelectorAll("[data-zuno=color-field]")].filter((field) => {
        const [outer, hex] = [box(field), box(field.querySelector('input[type="text"]')!)];
        return hex.left < outer.left || hex.right > outer.right;
      });
      const preview = box(builder.querySelector("[data-zuno=theme-preview]")!);
      const fields = box(builder.querySelector("[data-zuno-part=color-group]")!);
      return { fields: builder.querySelectorAll("[data-zuno=color-field]").length, cut: cut.map((field) => field.getAttribute("data-token")), beside: preview.left >= fields.right };
    });
    expect(layout.fields).toBeGreaterThan(30);
    expect(layout.cut).toEqual([]);
    expect(layout.beside).toBe(beside);
  });
}

test("the preview follows every colour typed, back to an earlier one too, and the cover accent follows the primary", async ({ page, fake, product }) => {
  void fake;
  await openAppearance(page, product);
  await page.getByRole("button", { name: "Create New Theme" }).click();
  // The preview element's own style, where the theme's properties are written.
  const written = (name: string) =>
    editor(page)
      .locator("[data-zuno=theme-preview]")
      .evaluate((element, property) => (element as HTMLElement).style.getPropertyValue(property), name);
  const steps: { label: string; value: string; property: string }[] = [
    { label: "Main Background", value: "#102030", property: "--background" },
    { label: "Main Background", value: "#405060", property: "--background" },
    { label: "Main Background", value: "#102030", property: "--background" },
    { label: "Primary Button", value: "#aa2200", property: "--art-accent" },
    { label: "Primary Button", value: "#00aa22", property: "--art-accent" },
  ];
  for (const { label, value, property } of steps) {
    await hexField(page, label).fill(value);
    await expect.poll(() => written(property)).toBe(value);
  }
  expect(await written("--background")).toBe("#102030");
  expect(await written("--primary")).toBe("#00aa22");
  expect(await previewValue(page, "--background")).toBe("#102030");
});

test("a failed save keeps the editor with its edits; Cancel and another request over changes ask first", async ({ page, fake, product }) => {
  await themingScene(page, {});
  await openAppearance(page, product);
  const create = page.getByRole("button", { name: "Create New Theme" });
  await create.click();
  const name = editor(page).getByRole("textbox", { name: "Theme name" });
  await name.fill("Mar");
  await hexField(page, "Main Text").fill("#abcdef");

  await fake.reject("save_theme", { code: "SOMETHING_ODD", message: "disk full", severity: "high", context: null });
  await editor(page).getByRole("button", { name: "Save Theme" }).click();
  await expect(toasts(page).filter({ hasText: "Couldn't save the theme. Try again, or pick another name." })).toHaveCount(1);
  await expect(name).toHaveValue("Mar");
  await expect(hexField(page, "Main Text")).toHaveValue("#abcdef");
  await fake.restore("save_theme");

  // Cancel over changes: the question starts on "Keep editing", which keeps the editor.
  await editor(page).getByRole("button", { name: "Cancel" }).click();
  const discard = page.locator("[data-zuno=theme-discard-dialog]");
  await expect(discard.getByRole("button", { name: "Keep editing" })).toBeFocused();
  await discard.getByRole("button", { name: "Keep editing" }).click();
  await expect(name).toHaveValue("Mar");

  // Duplicate from the list over changes asks too; Discard opens the new request.
  await choose(page, "Linen", "Duplicate");
  await expect(discard).toBeVisible();
  await discard.getByRole("button", { name: "Discard" }).click();
  await expect(name).toHaveValue("Linen copy");
  await expect(hexField(page, "Main Background")).toHaveValue("#f6f1e7");

  // Unchanged, Cancel closes at once and focus goes back to "Create New Theme".
  await editor(page).getByRole("button", { name: "Cancel" }).click();
  await expect(editor(page)).toHaveCount(0);
  await expect(create).toBeFocused();
});

test("the import: a renamed preview with its issues, one confirm for two clicks, and a discard on every close", async ({ page, fake, product }) => {
  await themingScene(page, {});
  await openAppearance(page, product);
  const rirev = (await page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: { state: { themes: { catalog: { themes: { id: string }[] } } } } } }).__ZUNO_FAKE__.core.state.themes.catalog.themes.find((theme) => theme.id === "rirev")))!;
  const file = {
    sourceFile: "/home/ana/themes/rirev-night.zuno-theme",
    theme: { ...rirev, name: "Rirev Night", x_future: 1 },
    issues: [
      { foreground: "muted-foreground", background: "muted", ratio: 4.49, required: 4.5 },
      { foreground: "ring", background: "background", ratio: 2.96, required: 3 },
    ],
  };
  await fake.answerThemeImportDialog(file, { ...file, issues: [] }, null);
  await page.getByRole("button", { name: "Import a theme file" }).click();
  const dialog = page.locator("[data-zuno=theme-import-dialog]");
  await expect(dialog).toContainText("Review Rirev Night before it is added to your themes.");
  await expect(dialog).toContainText("/home/ana/themes/rirev-night.zuno-theme");
  await expect(dialog).toContainText("Dark theme");
  await expect(dialog.getByRole("status")).toHaveText("A theme with this id already exists, so it will be saved as “rirev-2”. Nothing is replaced.");
  await expect(dialog).toContainText("2 color pairs are hard to read. You can still import it and fix them in the editor.");
  await expect(dialog.locator("[data-zuno-part=report] li")).toHaveText(["Secondary Text on Muted Background: 4.4:1, needs 4.5:1", "Focus Ring on Main Background: 2.9:1, needs 3:1"]);
  await expect(dialog.locator("[data-zuno=theme-preview]")).toHaveAttribute("aria-hidden", "true");

  await fake.hold("theme_import_confirm");
  const confirm = dialog.getByRole("button", { name: "Import theme" });
  await confirm.click();
  await expect(confirm).toBeDisabled();
  await confirm.evaluate((button: HTMLButtonElement) => button.click());
  await fake.release("theme_import_confirm");
  await expect(toasts(page).filter({ hasText: "Imported Rirev Night" })).toHaveCount(1);
  await expect(dialog).toHaveCount(0);
  await expect(card(page, "rirev-2")).toBeVisible();
  expect(await fake.argsOf("theme_import_confirm")).toHaveLength(1);

  // The second file: cancelled, the waiting import is discarded and nothing is added.
  await page.getByRole("button", { name: "Import a theme file" }).click();
  await expect(dialog).toContainText("All text and control colors are easy to read.");
  await dialog.getByRole("button", { name: "Cancel" }).click();
  await expect(dialog).toHaveCount(0);
  await expect.poll(() => fake.themeImportDiscards()).toEqual([null, 2]);
  await expect(page.locator("[data-zuno=theme-card]")).toHaveCount(9);

  // A cancelled file dialog shows nothing.
  await page.getByRole("button", { name: "Import a theme file" }).click();
  await expect.poll(async () => (await fake.argsOf("theme_import_open")).length).toBe(3);
  await expect(dialog).toHaveCount(0);
});

test("typed fast on a slow CPU, with the core 2 s late and the catalogue reloaded mid-typing, the name and a colour stay as typed and save whole", async ({ page, fake, product }) => {
  // Typing at a sixth of the CPU's speed behind two 2 s answers takes about 14 s on its own, and
  // more than the usual 30 s beside the whole suite.
  test.setTimeout(60_000);
  await themingScene(page, { userThemes: [mine] });
  await openAppearance(page, product);
  await fake.slow("load_themes", 2000);
  await fake.slow("save_theme", 2000);
  // A deleted theme's Undo, pressed mid-typing, saves it again and reloads the catalogue.
  await choose(page, "Mine", "Delete");
  const undo: Locator = toasts(page).filter({ hasText: "Deleted Mine" }).getByRole("button", { name: "Undo" });
  await expect(undo).toBeVisible({ timeout: 10_000 });

  await page.getByRole("button", { name: "Create New Theme" }).click();
  const name = editor(page).getByRole("textbox", { name: "Theme name" });
  await expect(name).toBeFocused();
  await name.press("Control+a");
  const loads = (await fake.argsOf("load_themes")).length;
  const unthrottle = await throttleCpu(page, 6);
  await name.pressSequentially("Noite de ", { delay: 0 });
  await undo.evaluate((button: HTMLButtonElement) => button.click());
  await name.pressSequentially("São João", { delay: 0 });
  const hex = hexField(page, "Main Background");
  await hex.focus();
  await hex.press("Control+a");
  await hex.pressSequentially("#1A2B3C", { delay: 0 });
  await unthrottle();
  await expect(hex).toHaveValue("#1A2B3C");
  await expect(name).toHaveValue("Noite de São João");
  // The reload after the Undo has come back: nothing typed was rewritten.
  await expect.poll(async () => (await fake.argsOf("load_themes")).length, { timeout: 20_000 }).toBeGreaterThan(loads);
  await expect(card(page, "mine")).toBeVisible({ timeout: 20_000 });
  await expect(name).toHaveValue("Noite de São João");
  await expect(hex).toHaveValue("#1A2B3C");
  await expect.poll(() => previewValue(page, "--background")).toBe("#1a2b3c");

  await editor(page).getByRole("button", { name: "Save Theme" }).click();
  await expect(editor(page)).toHaveCount(0, { timeout: 20_000 });
  const items = (await fake.argsOf("save_theme")).map((args) => args.item as { id: string; name: string; colors: { background: string } });
  expect(items.at(-1)).toMatchObject({ id: "noite-de-sao-joao", name: "Noite de São João", colors: { background: "#1a2b3c" } });
});
