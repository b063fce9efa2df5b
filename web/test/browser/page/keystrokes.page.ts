// Quick typing into every text field of the page, on a page whose CPU runs four times slower
// against a core that answers 300 ms late: each field keeps all twenty characters, and where the
// text goes to the core the request holds them all. The Tracks filter has its own test beside the
// Tracks screen's (tracks/keystrokes.page.ts).
import type { Locator, Page } from "@playwright/test";

import { expect, test, throttleCpu, typeQuickly, type FakeCoreControl } from "../fixtures";

const typed = "Sunday morning vinyl";

interface FieldCase {
  name: string;
  /** Opens the field's screen; gives the field. */
  open: (page: Page, product: string) => Promise<Locator>;
  /** The commands answered late while typing. */
  slow: string[];
  /** Sends the text to the core, when the field does; gives the text the core got. */
  submit?: (page: Page, fake: FakeCoreControl, field: Locator) => Promise<unknown>;
}

const cases: FieldCase[] = [
  {
    name: "the settings search",
    open: async (page, product) => {
      await page.goto(`${product}/settings`);
      return page.locator("[data-zuno=settings] [data-zuno-part=search]");
    },
    slow: ["get_settings", "update_settings"],
  },
  {
    name: "the new label's name",
    open: async (page, product) => {
      await page.goto(`${product}/settings?section=${encodeURIComponent(JSON.stringify("library"))}`);
      return page.locator("#setting-labels").getByRole("textbox", { name: "New label" });
    },
    slow: ["label_list", "label_create"],
    submit: async (page, fake) => {
      await page.locator("#setting-labels").getByRole("button", { name: "Add", exact: true }).click();
      await expect.poll(async () => (await fake.argsOf("label_create")).length, { timeout: 15_000 }).toBe(1);
      return (await fake.argsOf("label_create"))[0]?.name;
    },
  },
  {
    name: "a saved view's name",
    open: async (page, product) => {
      // A library of generated tracks, so that the screen has its toolbar.
      await page.addInitScript(() => {
        (window as unknown as { __ZUNO_FAKE__: { core: { state: { trackLibrary: { count: number } } } } }).__ZUNO_FAKE__.core.state.trackLibrary.count = 100;
      });
      await page.goto(`${product}/tracks`);
      await page.locator("[data-zuno=track-views] [data-zuno-part=views-button]").click();
      return page.getByRole("dialog", { name: "Saved views" }).getByRole("textbox", { name: "Save the current view as" });
    },
    slow: ["tracks_page", "update_settings"],
    submit: async (page, fake) => {
      await page.getByRole("dialog", { name: "Saved views" }).getByRole("button", { name: "Save", exact: true }).click();
      const views = async () =>
        (await fake.argsOf("update_settings"))
          .map((args) => (args.update as { value: { trackViews?: { name: string }[] } }).value.trackViews)
          .filter((list) => list !== undefined);
      await expect.poll(async () => (await views()).length, { timeout: 15_000 }).toBeGreaterThan(0);
      return (await views()).at(-1)?.at(-1)?.name;
    },
  },
];

for (const field of cases) {
  test(`${field.name} keeps twenty characters typed 5 ms apart`, async ({ page, fake, product }) => {
    const box = await field.open(page, product);
    await expect(box).toBeVisible({ timeout: 15_000 });
    for (const command of field.slow) await fake.slow(command, 300);
    await throttleCpu(page, 4);
    await box.focus();
    await typeQuickly(page, typed);
    await expect(box).toHaveValue(typed);
    if (field.submit) expect(await field.submit(page, fake, box)).toBe(typed);
  });
}
