// The settings screen's About tab and the shell's update banner on the product page against the
// fake core: the build's rows, the contact buttons, the updates section and the banner through a
// whole update (asked, checked, downloaded, installed or not), what shows while the core has no
// updater, and the licence list's filter under load.
import type { Page } from "@playwright/test";

import { expect, test, typeFastOnSlowCpu, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";
import { screenShows, settingsUrl } from "./settings-deep-link";

test.use({ seed: false });
// Several steps through the page each: generous on a loaded machine.
test.describe.configure({ timeout: 90_000 });

const appInfo = "#setting-about_app [data-zuno=app-info]";
const updates = "#setting-about_updates";
const stateLine = `${updates} [data-zuno=update-state]`;
const checkNow = `${updates} [data-zuno=update-check]`;
const updateSwitch = `${updates} [data-zuno=update-switch]`;
const offer = `${updates} [data-zuno=update-available]`;
const banner = "[data-zuno=update-banner]";
const licenses = "#setting-licenses";
const toasts = (page: Page) => page.locator("[data-zuno=toast]");

const checksOn = { online: { checkUpdates: true, updatesPrompted: true } };
const offered = { version: "2.1", date: "2025-03-04", notes: "Faster scans.\nA new theme.", size: 1000 };

async function openAbout(page: Page, fake: FakeCoreControl, product: string, settings: SettingsGroups = {}) {
  await startWith(page, fake, settingsWith(settings));
  await page.goto(settingsUrl(product, { section: "about" }));
  await expect(page.locator(updates)).toBeVisible(screenShows);
}

const callCount = async (fake: FakeCoreControl, command: string) => (await fake.argsOf(command)).length;

test.describe("the build and the contact", () => {
  test("shows the build's rows", async ({ page, fake, product }) => {
    await openAbout(page, fake, product);
    const rows = page.locator(appInfo);
    await expect(rows.locator("[data-zuno-part=label]")).toHaveText(["Version", "Build", "Platform", "Runtime"]);
    await expect(rows.locator("[data-zuno-part=value]")).toHaveText(["0.1.6", "Release", "Linux · x64", "WebKitGTK 2.50.0"]);
  });

  test("names a debug build Development, and shows an unknown platform as it comes", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "get_app_info", { version: "0.2.0", frameworkVersion: "2.50.6", profile: "debug", os: "haiku", arch: "riscv64" });
    await openAbout(page, fake, product);
    await expect(page.locator(appInfo).locator("[data-zuno-part=value]")).toHaveText(["0.2.0", "Development", "haiku · riscv64", "WebKitGTK 2.50.6"]);
  });

  test("lists the three kinds in order, each opening the contact dialog of its kind", async ({ page, fake, product }) => {
    await openAbout(page, fake, product);
    await fake.reply("contact_draft", { address: "contact@zuno.example", subject: "Problem with Zuno 0.1.6", body: "What went wrong?" });
    const buttons = page.locator("[data-zuno=about-contact] button");
    await expect(buttons).toHaveText(["Send feedback", "Report a problem", "Report a security problem"]);
    await expect(page.locator("#setting-about_contact")).toContainText("Address: ");
    await buttons.filter({ hasText: "Report a problem" }).click();
    await expect(page.locator("[data-zuno=contact-panel]")).toHaveAttribute("data-kind", "problem");
  });
});

test.describe("without an updater in the core", () => {
  test("shows no banner, an empty state line, and disables the switch and Check now", async ({ page, fake, product }) => {
    await openAbout(page, fake, product);
    await expect.poll(() => callCount(fake, "update_status")).toBeGreaterThan(0);
    await expect(page.locator(updateSwitch)).toBeDisabled();
    await expect(page.locator(checkNow)).toBeDisabled();
    await expect(page.locator(stateLine)).toHaveText("");
    await expect(page.locator(banner)).toHaveCount(0);
    expect(await callCount(fake, "update_enable")).toBe(0);
  });
});

test.describe("the updates section", () => {
  test("with checks off, says so, and Check now checks once without turning them on", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: false });
    await openAbout(page, fake, product, { online: { checkUpdates: false, updatesPrompted: true } });
    await expect(page.locator(stateLine)).toHaveText("Automatic checks are off. Check now looks once, without turning them on.");
    await expect(page.locator(updateSwitch)).toHaveAttribute("aria-checked", "false");
    await page.locator(checkNow).click();
    await expect(page.locator(stateLine)).toHaveAttribute("data-state", "upToDate");
    await expect(page.locator(stateLine)).toContainText("Zuno 0.1.6 is the latest version (checked ");
    expect(await callCount(fake, "update_check")).toBe(1);
    expect(await callCount(fake, "update_enable")).toBe(0);
  });

  const outcomes: [string, Record<string, unknown>, string, string][] = [
    ["on", { kind: "on" }, "success", "Zuno will check for updates once a day."],
    ["declined", { kind: "declined" }, "info", "Update checks stay off. You can turn them on at any time in Settings → About."],
    ["wait", { kind: "wait", seconds: 42 }, "info", "You said no a moment ago. You can ask again in 42 seconds."],
    ["busy", { kind: "busy" }, "warning", "Zuno is already asking you something in another window. Answer it first: it may be behind Zuno's window."],
  ];
  for (const [name, outcome, variant, text] of outcomes) {
    test(`switching checks on asks the core, which answers ${name}`, async ({ page, fake, product }) => {
      await fake.beforeLoad("installUpdater", { enabled: false }, { enableOutcomes: [outcome] });
      await openAbout(page, fake, product, { online: { checkUpdates: false, updatesPrompted: true } });
      // The settings read again after the answer are the ones the core saved.
      await fake.restore("get_settings");
      const toggle = page.locator(updateSwitch);
      await expect(toggle).toBeEnabled();
      await toggle.click();
      await expect(toasts(page).filter({ hasText: text })).toHaveAttribute("data-variant", variant);
      expect(await callCount(fake, "update_enable")).toBe(1);
      // The switch is never saved on by the page: only the core's answer turns it on.
      expect((await fake.argsOf("update_settings")).filter((args) => JSON.stringify(args).includes('"checkUpdates":true'))).toEqual([]);
      await expect(toggle).toHaveAttribute("aria-checked", name === "on" ? "true" : "false");
    });
  }

  test("the wait toast leaves after 6 seconds, the busy one after 8", async ({ page, fake, product }) => {
    await page.clock.install();
    await fake.beforeLoad("installUpdater", { enabled: false }, { enableOutcomes: [{ kind: "wait", seconds: 1 }, { kind: "busy" }] });
    await openAbout(page, fake, product, { online: { checkUpdates: false, updatesPrompted: true } });
    const waitToast = toasts(page).filter({ hasText: "You can ask again in 1 second." });
    await page.locator(updateSwitch).click();
    await expect(waitToast).toHaveCount(1);
    await page.clock.runFor(5500);
    await expect(waitToast).toHaveCount(1);
    await page.clock.runFor(1000);
    await expect(waitToast).toHaveCount(0);

    const busyToast = toasts(page).filter({ hasText: "Zuno is already asking you something" });
    await page.locator(updateSwitch).click();
    await expect(busyToast).toHaveCount(1);
    await page.clock.runFor(7500);
    await expect(busyToast).toHaveCount(1);
    await page.clock.runFor(1000);
    await expect(busyToast).toHaveCount(0);
  });

  test("switching checks off saves the online group with checks off", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: true });
    await openAbout(page, fake, product, checksOn);
    await page.locator(updateSwitch).click();
    await expect.poll(async () => (await fake.argsOf("update_settings")).map((args) => args.update)).toEqual([
      { group: "online", value: expect.objectContaining({ checkUpdates: false, updatesPrompted: true }) },
    ]);
  });

  test("downloads with progress from the core, and a dismissed password leaves the update ready", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: true, phase: "available", available: offered }, { installAnswer: false });
    await openAbout(page, fake, product, checksOn);
    await expect(page.locator(`${offer} [data-zuno-part=title]`)).toHaveText("Zuno 2.1");
    await expect(page.locator(`${offer} [data-zuno-part=facts]`)).toHaveText(/^Mar 4, 2025 · /);
    // The notes keep their line break, as text.
    expect(await page.locator(`${offer} [data-zuno-part=notes]`).evaluate((element) => (element as HTMLElement).innerText)).toBe("Faster scans.\nA new theme.");

    // The banner's Download, as the section's: both ask the core, which then reports the download.
    await page.locator(`${banner} [data-zuno-part=download]`).click();
    await expect(page.locator(stateLine)).toHaveText("Downloading the update… 0%");
    await fake.updaterChange({ received: 505 });
    await expect(page.locator(stateLine)).toHaveText("Downloading the update… 50%");
    await expect(page.locator(banner)).toHaveAttribute("data-state", "downloading");
    await expect(page.locator(`${banner} [data-zuno-part=title]`)).toHaveText("Downloading Zuno 2.1… 50%");
    await expect(page.locator(`${banner} [role=progressbar]`)).toHaveAttribute("aria-valuenow", "50");
    await expect(page.locator(checkNow)).toBeDisabled();

    await fake.updaterChange({ phase: "ready", received: 1000 });
    await expect(page.locator(stateLine)).toHaveText("The update is downloaded and verified.");
    await expect(page.locator(`${banner} [data-zuno-part=title]`)).toHaveText("Zuno 2.1 is ready to install.");
    await page.locator(`${offer} [data-zuno-part=install]`).click();
    await expect(toasts(page).filter({ hasText: "The update wasn't installed. It's still ready when you are." })).toHaveAttribute("data-variant", "info");
    await expect(page.locator(stateLine)).toHaveAttribute("data-state", "ready");
    expect(await callCount(fake, "update_install")).toBe(1);
  });

  test("a failed download shows the code's text", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: true, phase: "available", available: offered });
    await openAbout(page, fake, product, checksOn);
    await fake.reject("update_download", { code: "UPDATE_NOT_SUPPORTED", message: "no", severity: "warning" });
    await page.locator(`${offer} [data-zuno-part=download]`).click();
    await expect(toasts(page).filter({ hasText: /./ })).toHaveAttribute("data-variant", "error");
    await expect(page.locator(`${offer} [data-zuno-part=download]`)).toBeEnabled();
  });

  test("a Nix install shows its command, and another install only the download page", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: true, install: "nix", canInstall: false, phase: "available", available: offered });
    await openAbout(page, fake, product, checksOn);
    await expect(page.locator(`${offer} code`)).toHaveText("nix flake update zuno");
    await expect(page.locator(`${offer} button`)).toHaveCount(0);
    await expect(page.locator(`${banner} [data-zuno-part=body]`)).toHaveText("Run nix flake update zuno and rebuild to get it.");
    await expect(page.locator(`${banner} [data-zuno-part=download]`)).toHaveCount(0);

    await fake.updaterChange({ install: "other" });
    await expect(page.locator(`${offer} button`)).toHaveText(["Open the download page"]);
    await page.locator(`${banner} [data-zuno-part=open-page]`).click();
    await expect.poll(() => callCount(fake, "update_open_page")).toBe(1);
  });
});

test.describe("the update banner", () => {
  test("asks once the core has an updater; Not now stores that it was answered", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: false });
    await startWith(page, fake, settingsWith({}));
    await page.goto(product);
    const asking = page.locator(banner);
    await expect(asking).toHaveAttribute("data-state", "ask", screenShows);
    await expect(asking).toHaveAttribute("role", "status");
    await expect(asking.locator("[data-zuno-part=title]")).toHaveText("Stay up to date?");
    // Shown without taking the focus.
    expect(await asking.evaluate((element) => element.contains(document.activeElement))).toBe(false);
    await asking.locator("[data-zuno-part=dismiss]").click();
    await expect.poll(async () => (await fake.argsOf("update_settings")).map((args) => args.update)).toEqual([
      { group: "online", value: expect.objectContaining({ checkUpdates: false, updatesPrompted: true }) },
    ]);
    await expect(page.locator(banner)).toHaveCount(0);
  });

  test("Turn on… answered no leaves checks off with the declined toast", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: false }, { enableOutcomes: [{ kind: "declined" }] });
    await startWith(page, fake, settingsWith({}));
    await page.goto(product);
    // The settings read again after the answer are the ones the core saved.
    await fake.restore("get_settings");
    await page.locator(`${banner} [data-zuno-part=enable]`).click(screenShows);
    await expect(toasts(page).filter({ hasText: "Update checks stay off." })).toHaveCount(1);
    await expect(page.locator(banner)).toHaveCount(0);
  });

  test("Later hides 2.1 until 2.2 is offered; What's new opens the About tab at the updates", async ({ page, fake, product }) => {
    await fake.beforeLoad("installUpdater", { enabled: true, phase: "available", available: offered });
    await startWith(page, fake, settingsWith(checksOn));
    await page.goto(product);
    await expect(page.locator(`${banner} [data-zuno-part=title]`)).toHaveText("Zuno 2.1 is available.", screenShows);
    await page.locator(`${banner} [data-zuno-part=later]`).click();
    await expect(page.locator(banner)).toHaveCount(0);
    await fake.updaterChange({ available: { ...offered, version: "2.2" } });
    await expect(page.locator(`${banner} [data-zuno-part=title]`)).toHaveText("Zuno 2.2 is available.");

    await page.locator(`${banner} [data-zuno-part=details]`).click();
    await expect(page.locator("[data-zuno=settings] [role=tab][aria-selected=true]")).toHaveText("About", screenShows);
    await expect(page.locator(updates)).toBeFocused();
  });
});

test.describe("the licence list", () => {
  test("counts the packages, and lgpl typed fast on a slow CPU stays whole and lists its matches", async ({ page, fake, product }) => {
    await openAbout(page, fake, product);
    await expect(page.locator(licenses)).toContainText(/\d+ packages/, screenShows);
    const field = page.locator(`${licenses} [data-zuno-part=license-filter]`);
    await field.click();
    const unthrottle = await typeFastOnSlowCpu(page, field, "lgpl");
    await expect(field).toHaveValue("lgpl");
    await unthrottle();
    const rows = page.locator(`${licenses} [data-zuno-part=license-list] [data-zuno-part=row]`);
    await expect(rows.first()).toBeVisible();
    const shown = await rows.locator("[data-zuno-part=license]").allTextContents();
    expect(shown.length).toBeGreaterThan(0);
    for (const license of shown) expect(license.toLowerCase()).toContain("lgpl");
    await expect(page.locator(`${licenses} [data-zuno=licenses] [role=status]`)).toHaveText(/^\d+ packages? match(es)?\.$/);

    await field.fill("no such package");
    await expect(page.locator(`${licenses} [data-zuno=licenses] [role=status]`)).toHaveText("No package matches.");
    await expect(rows).toHaveCount(0);
  });
});
