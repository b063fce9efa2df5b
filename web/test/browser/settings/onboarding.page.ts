// The first-run wizard on the product page against the fake core: it shows while the library has
// no folder, the folders step's adds (the first through the library folder choice, the others as
// roots), removals, scan status and empty result, the done step's total over every folder, the
// footer's dots and focus, and the rerun from the settings with its two ways out.
import type { Page } from "@playwright/test";

import { libraryRoot } from "../../fake-core/library-roots";
import { expect, test, type FakeCoreControl } from "../fixtures";

const wizard = "[data-zuno=onboarding]";
const heading = (page: Page) => page.locator(`${wizard} h1`);
const folderItems = `${wizard} [data-zuno-part=folder-item]`;
// Several steps through the page each: generous on a loaded machine.
test.describe.configure({ timeout: 90_000 });

// A loaded machine may take a while to load the page.
const shows = { timeout: 20_000 };

const button = (page: Page, name: string) => page.locator(wizard).getByRole("button", { name, exact: true });

/** The commands sent so far that change the library folders, with their arguments. */
const folderCommands = async (fake: FakeCoreControl) =>
  (await fake.calls()).filter((call) => ["select_library_folder", "root_add", "root_remove"].includes(call.command));

const dotStates = (page: Page) =>
  page.locator(`${wizard} [data-zuno-part=progress-dot]`).evaluateAll((dots) => dots.map((dot) => dot.getAttribute("data-state")));

async function openWizard(page: Page, product: string) {
  await page.goto(`${product}/`);
  await expect(page.locator(wizard)).toHaveAttribute("data-step", "welcome", shows);
}

/** From the welcome step to the folders step. */
async function toFolders(page: Page, product: string) {
  await openWizard(page, product);
  await button(page, "Next").click();
  await expect(page.locator(wizard)).toHaveAttribute("data-step", "folders");
}

test.describe("the first run", () => {
  test.use({ firstRun: true });

  test("shows the wizard instead of the shell; Next waits on the folders step until a folder is added", async ({ page, fake, product }) => {
    await toFolders(page, product);
    await expect(page.locator("[data-zuno=app-shell]")).toHaveCount(0);
    const next = button(page, "Next");
    await expect(next).toBeDisabled();
    await expect(page.locator(wizard)).toContainText("Add a music folder to continue.");
    await expect(page.locator(folderItems)).toHaveCount(0);

    // A cancelled dialog adds nothing.
    await fake.answerFolderDialog(null);
    await button(page, "Choose a folder").click();
    await expect.poll(async () => (await folderCommands(fake)).length).toBe(1);
    await expect(next).toBeDisabled();

    await fake.answerFolderDialog("/home/ana/Music");
    await button(page, "Choose a folder").click();
    await expect(page.locator(folderItems)).toHaveText([/\/home\/ana\/Music\s*0 songs found/]);
    await expect(next).toBeEnabled();
    await expect(page.locator(wizard)).not.toContainText("Add a music folder to continue.");
    await expect(page.locator(`${folderItems} [title="/home/ana/Music"]`)).toHaveCount(1);
  });

  test("the first folder is the library folder, later ones are roots; a removal removes that root", async ({ page, fake, product }) => {
    await toFolders(page, product);
    await fake.answerFolderDialog("/home/ana/Music", "/media/disc");
    await button(page, "Choose a folder").click();
    await expect(page.locator(folderItems)).toHaveCount(1);
    await button(page, "Add another folder").click();
    await expect(page.locator(folderItems)).toHaveCount(2);

    await button(page, "Remove /home/ana/Music").click();
    await expect(page.locator(folderItems)).toHaveText([/\/media\/disc/]);
    expect(await folderCommands(fake)).toEqual([
      { command: "select_library_folder", args: {} },
      { command: "root_add", args: {} },
      { command: "root_remove", args: { id: 1 } },
    ]);
  });

  test("removing the only folder forgets the library folder: the next choice saves it again", async ({ page, fake, product }) => {
    await toFolders(page, product);
    await fake.answerFolderDialog("/home/ana/Music", "/media/disc");
    await button(page, "Choose a folder").click();
    await expect(page.locator(folderItems)).toHaveCount(1);
    await button(page, "Remove /home/ana/Music").click();
    await expect(page.locator(folderItems)).toHaveCount(0);
    await expect(button(page, "Next")).toBeDisabled();

    await button(page, "Choose a folder").click();
    await expect(page.locator(folderItems)).toHaveText([/\/media\/disc/]);
    expect(await folderCommands(fake)).toEqual([
      { command: "select_library_folder", args: {} },
      { command: "root_remove", args: { id: 1 } },
      { command: "select_library_folder", args: {} },
    ]);
  });

  test("a failed add shows its fallback, a failed removal its code's text; both leave the list usable", async ({ page, fake, product }) => {
    await toFolders(page, product);
    await fake.answerFolderDialog("/home/ana/Music");
    await button(page, "Choose a folder").click();
    await expect(page.locator(folderItems)).toHaveCount(1);
    const toasts = page.locator("[data-zuno=toast]");

    await fake.reject("root_add", "the dialog broke");
    await button(page, "Add another folder").click();
    await expect(toasts.filter({ hasText: "Could not add that folder." })).toHaveCount(1);
    await fake.reject("root_remove", { code: "LIBRARY_ROOT_NOT_FOUND", message: "gone", severity: "high" });
    await button(page, "Remove /home/ana/Music").click();
    await expect(toasts.filter({ hasText: "This library folder isn't in your list." })).toHaveCount(1);
    await expect(button(page, "Add another folder")).toBeEnabled();
    await expect(button(page, "Remove /home/ana/Music")).toBeEnabled();
    await expect(page.locator(folderItems)).toHaveCount(1);
  });

  test("the status follows the scan: progress, then an empty result, then the count", async ({ page, fake, product }) => {
    await toFolders(page, product);
    await fake.answerFolderDialog("/home/ana/Music");
    await button(page, "Choose a folder").click();
    const status = page.locator(`${wizard} [data-zuno-part=folders]`);
    // Chosen: scanning, no progress yet.
    await expect(status).toContainText("Reading your music…");
    const reads = async () => (await fake.calls()).filter((call) => call.command === "roots_list").length;
    const before = await reads();

    await fake.emit("library:scan-progress", { phase: "reading", processed: 10, total: 40 });
    await expect(status).toContainText("Reading your music… 10 of 40");
    await expect(page.locator(`${wizard} [role=status]`)).toHaveText("Reading your music…");
    // Each step of the progress reads the folders' counts again.
    await expect.poll(reads).toBeGreaterThan(before);

    await fake.emit("library:scan-complete", { total: 0 });
    await expect(status).toContainText("No songs found yet. Check the folder or add another one.");
    await expect(status).not.toContainText("Reading your music");

    await fake.reply("roots_list", [libraryRoot(1, "/home/ana/Music", { trackCount: 1234 })]);
    await fake.emit("library:changed", null);
    await expect(page.locator(folderItems)).toContainText("1,234 songs found");
    await expect(status).not.toContainText("No songs found yet.");
  });

  test("disabled folders are not listed, but their songs count in the done step's total", async ({ page, fake, product }) => {
    await toFolders(page, product);
    await fake.answerFolderDialog("/home/ana/Music");
    await button(page, "Choose a folder").click();
    await fake.emit("library:scan-complete", { total: 12 });
    await fake.reply("roots_list", [
      libraryRoot(1, "/home/ana/Music", { trackCount: 5 }),
      libraryRoot(2, "/media/old-disc", { trackCount: 7, enabled: false }),
    ]);
    await fake.emit("library:changed", null);
    await expect(page.locator(folderItems)).toHaveText([/\/home\/ana\/Music\s*5 songs found/]);

    await button(page, "Next").click();
    await expect(page.locator(wizard)).toHaveAttribute("data-step", "appearance");
    await expect(heading(page)).toHaveText("Pick a look");
    await expect(page.locator(wizard)).toContainText("Choose a theme. You can change it or build your own later in Settings.");
    // The theme list, without its per-theme menus: a card chosen here is the active theme.
    const cards = page.locator(`${wizard} [data-zuno=theme-card]`);
    await expect(cards).toHaveCount(8);
    await expect(page.locator(wizard).getByRole("button", { name: /^Actions for / })).toHaveCount(0);
    await cards.filter({ hasText: "Linen" }).click();
    await expect(cards.filter({ hasText: "Linen" })).toHaveAttribute("aria-pressed", "true");
    expect((await fake.argsOf("update_settings")).at(-1)).toMatchObject({ update: { group: "appearance", value: { activeThemeId: "linen" } } });
    await button(page, "Next").click();
    const done = page.locator(`${wizard} [data-zuno-part=done]`);
    await expect(done).toHaveText("12 songs found so far.Everything is read. Enjoy your music.");

    await button(page, "Start listening").click();
    await expect(page.locator("[data-view=shell]")).toBeVisible();
    expect(new URL(page.url()).pathname).toBe("/home");
  });

  test("the done step while the scan runs: no total while it is zero, then the count", async ({ page, fake, product }) => {
    await toFolders(page, product);
    await fake.answerFolderDialog("/home/ana/Music");
    await button(page, "Choose a folder").click();
    await button(page, "Next").click();
    await button(page, "Next").click();
    const done = page.locator(`${wizard} [data-zuno-part=done]`);
    const background = "Zuno keeps reading your folders in the background. You can start listening now; progress is in the sidebar.";
    await expect(done).toHaveText(background);

    await fake.reply("roots_list", [libraryRoot(1, "/home/ana/Music", { trackCount: 1 })]);
    await fake.emit("library:scan-progress", { phase: "reading", processed: 1, total: 40 });
    await expect(done).toHaveText(`1 song found so far.${background}`);

    await fake.reply("roots_list", [libraryRoot(1, "/home/ana/Music")]);
    await fake.emit("library:scan-complete", { total: 0 });
    await expect(done).toHaveText("0 songs found so far.No songs were found. You can add folders later in Settings → Library.");
  });

  test("the footer's dots and step text, focus on each step's heading, and no way out before the end", async ({ page, fake, product }) => {
    void fake;
    await openWizard(page, product);
    await expect(heading(page)).toBeFocused();
    await expect(heading(page)).toHaveText("Welcome to Zuno");
    expect(await dotStates(page)).toEqual(["current", "todo", "todo", "todo"]);
    await expect(page.locator(`${wizard} [data-zuno-part=progress]`)).toHaveText("Step 1 of 4");
    await expect(button(page, "Back")).toBeDisabled();
    await expect(page.locator(`${wizard} #setting-language`)).toBeVisible();

    await button(page, "Next").click();
    await expect(heading(page)).toBeFocused();
    await expect(heading(page)).toHaveText("Where is your music?");
    expect(await dotStates(page)).toEqual(["done", "current", "todo", "todo"]);
    await expect(page.locator(`${wizard} [data-zuno-part=progress]`)).toHaveText("Step 2 of 4");

    await button(page, "Back").click();
    await expect(heading(page)).toBeFocused();
    await expect(heading(page)).toHaveText("Welcome to Zuno");

    // The first run has no close button, and Escape leaves the wizard where it is.
    await expect(button(page, "Close setup")).toHaveCount(0);
    await page.keyboard.press("Escape");
    await expect(page.locator(wizard)).toHaveAttribute("data-step", "welcome");
    await expect(page.locator("[data-zuno=app-shell]")).toHaveCount(0);
  });

  test("choosing Português on the welcome step saves the language and turns the wizard Portuguese", async ({ page, fake, product }) => {
    await openWizard(page, product);
    await page.locator(`${wizard} [data-zuno=language-select]`).click();
    await page.getByRole("option", { name: "Português (Brasil)" }).click();
    await expect(heading(page)).toHaveText("Boas-vindas ao Zuno");
    await expect(page.locator("html")).toHaveAttribute("lang", "pt-BR");
    const updates = (await fake.calls()).filter((call) => call.command === "update_settings");
    expect(updates.map((call) => (call.args.update as { value: { language: string } }).value.language)).toEqual(["pt-BR"]);
    await expect(page.locator(wizard).getByRole("button", { name: "Avançar" })).toBeEnabled();
  });
});

test.describe("run again from the settings", () => {
  async function rerun(page: Page) {
    await page.locator("[data-zuno=settings]").getByRole("button", { name: "Run setup again" }).click();
    await expect(page.locator(wizard)).toHaveAttribute("data-step", "welcome");
  }

  test("starts at welcome each time, lists the folders, and closes on Escape and on Close setup", async ({ page, fake, product }) => {
    void fake;
    await page.goto(`${product}/settings`);
    await expect(page.locator("#setting-setup")).toBeVisible(shows);
    await rerun(page);
    await expect(heading(page)).toBeFocused();
    await button(page, "Next").click();
    await expect(page.locator(folderItems)).toHaveText([/\/music/]);
    await expect(button(page, "Add another folder")).toBeEnabled();

    await page.keyboard.press("Escape");
    await expect(page.locator(wizard)).toHaveCount(0);
    await expect(page.locator("#setting-setup")).toBeVisible();
    expect(new URL(page.url()).pathname).toBe("/settings");

    await rerun(page);
    await button(page, "Close setup").click();
    await expect(page.locator(wizard)).toHaveCount(0);
    await expect(page.locator("[data-view=shell]")).toBeVisible();
  });

  test("adds a folder as a root once the library has its folder", async ({ page, fake, product }) => {
    await page.goto(`${product}/settings`);
    await expect(page.locator("#setting-setup")).toBeVisible(shows);
    await rerun(page);
    await button(page, "Next").click();
    await fake.answerFolderDialog("/media/disc");
    await button(page, "Add another folder").click();
    await expect(page.locator(folderItems)).toHaveCount(2);
    expect(await folderCommands(fake)).toEqual([{ command: "root_add", args: {} }]);
  });
});
