// The Customization tab against the fake core: the checker's line, Save and Revert, a failed save,
// a file over the limit shown and not saved, the switch turned off, a stylesheet changed on disk
// with and without unsaved text, unsaved text that comes back to the file, and fast typing into
// the editor while the core is slow and a stylesheet changes on disk.
import type { Locator, Page } from "@playwright/test";

import { expect, test, throttleCpu } from "../fixtures";
import { adoptedTexts, themingScene } from "./theming-scene";

const editorOf = (page: Page, scope: "global" | "theme") => page.locator(`[data-zuno=user-css-editor][data-scope=${scope}]`);

/** The editor's text, line by line as drawn: the stylesheets typed here are short enough to be drawn whole. */
const shownText = (text: Locator) => text.evaluate((content) => [...content.querySelectorAll(":scope > .cm-line")].map((line) => line.textContent).join("\n"));
const expectText = (text: Locator, want: string) => expect.poll(() => shownText(text)).toBe(want);

async function openCustomization(page: Page, product: string) {
  await page.goto(`${product}/settings?section=customization`);
  await expect(page.locator("[data-zuno=setting-section][data-setting=user_css]")).toBeVisible({ timeout: 15_000 });
}

test("the editor checks as it goes, saves, reverts and says when a save failed", async ({ page, fake, product }) => {
  await themingScene(page, { global: { status: "ok", text: "a { color: red; }" } });
  await openCustomization(page, product);
  const editor = editorOf(page, "global");
  const text = editor.getByRole("textbox", { name: "CSS for every theme" });
  await expectText(text, "a { color: red; }");
  const lint = editor.locator("[data-zuno-part=lint]");
  await expect(lint).toContainText("0 KB of 512 KB");
  await expect(lint).toContainText("No problems found.");
  // The lint area describes the text area; the gutter is hidden from assistive technology.
  await expect(text).toHaveAttribute("aria-describedby", (await lint.getAttribute("id"))!);
  await expect(editor.locator("[data-zuno-part=line-numbers]")).toHaveAttribute("aria-hidden", "true");

  const save = editor.getByRole("button", { name: "Save" });
  const revert = editor.getByRole("button", { name: "Revert" });
  await expect(save).toBeDisabled();
  await text.press("End");
  await text.pressSequentially("}\n@import 'x.css';");
  await expect(lint).toContainText("Line 1: a closing brace with nothing to close.");
  await expect(lint).toContainText("Line 2: @import is not supported. Put the rules in this file.");
  await expect(editor.locator("[data-zuno-part=state]")).toHaveText("Unsaved changes");
  await expect(editor.locator("[data-zuno-part=line-numbers] .cm-gutterElement:visible")).toHaveText(["1", "2"]);

  await revert.click();
  await expectText(text, "a { color: red; }");
  await expect(revert).toBeDisabled();

  await text.fill("body { color: rgb(10, 20, 30); }");
  await fake.reject("user_css_save", { code: "USER_CSS_SAVE_FAILED", message: "disk full", severity: "high", context: null });
  await save.click();
  await expect(editor.getByRole("alert")).toHaveText("Couldn't save.");
  await expectText(text, "body { color: rgb(10, 20, 30); }");

  await fake.restore("user_css_save");
  // Ctrl+S from the text area saves.
  await text.press("Control+s");
  await expect(editor.locator("[data-zuno-part=state]")).toHaveText("Saved.");
  await expect(editor.getByRole("alert")).toHaveCount(0);
  expect((await fake.argsOf("user_css_save")).at(-1)).toEqual({ scope: "global", text: "body { color: rgb(10, 20, 30); }" });
  await expect.poll(() => page.evaluate(() => getComputedStyle(document.body).color)).toBe("rgb(10, 20, 30)");
  await expect(save).toBeDisabled();
});

test("a file over the limit on disk is shown as such and not saved; too large a text cannot be saved", async ({ page, fake, product }) => {
  await themingScene(page, { perTheme: { rirev: { status: "too_large", text: "" } } });
  await openCustomization(page, product);
  await page.getByRole("tab", { name: "Only Rirev" }).click();
  const editor = editorOf(page, "theme");
  await expect(editor.getByRole("alert")).toHaveText("The file on disk is over the 512 KB limit, so it is not applied.");
  const text = editor.getByRole("textbox", { name: "CSS for the active theme" });
  await text.fill("a {}");
  await expect(editor.getByRole("button", { name: "Save" })).toBeDisabled();

  const global = editorOf(page, "global");
  await page.getByRole("tab", { name: "Every theme" }).click();
  const globalText = global.getByRole("textbox", { name: "CSS for every theme" });
  // Exactly the limit saves; one byte more does not.
  await globalText.fill("a".repeat(524_289));
  await expect(global.locator("[data-zuno-part=lint]")).toContainText("512 KB of 512 KB Too large to save.");
  await expect(global.getByRole("button", { name: "Save" })).toBeDisabled();
  await globalText.press("End");
  await globalText.press("Backspace");
  await expect(global.locator("[data-zuno-part=lint]")).not.toContainText("Too large");
  await global.getByRole("button", { name: "Save" }).click();
  await expect(global.locator("[data-zuno-part=state]")).toHaveText("Saved.");
  expect((await fake.argsOf("user_css_save")).map((args) => [args.scope, (args.text as string).length])).toEqual([["global", 524_288]]);
});

test("with the switch off both sheets are empty and both files still edit and save", async ({ page, fake, product }) => {
  await themingScene(page, {
    global: { status: "ok", text: "body { outline: 3px solid rgb(1, 2, 3); }" },
    perTheme: { rirev: { status: "ok", text: "body { color: rgb(3, 2, 1); }" } },
  });
  await openCustomization(page, product);
  await expect.poll(async () => (await adoptedTexts(page)).slice(-2).join("|")).toContain("rgb(1, 2, 3)");

  await page.getByRole("switch", { name: "Use my CSS" }).click();
  await expect(page.getByText("Your CSS is turned off.")).toBeVisible();
  await expect.poll(async () => (await adoptedTexts(page)).slice(-2)).toEqual(["", ""]);
  expect((await fake.argsOf("update_settings")).at(-1)).toMatchObject({ update: { group: "appearance", value: { userCssEnabled: false } } });

  for (const [scope, tab, label] of [
    ["global", "Every theme", "CSS for every theme"],
    ["theme", "Only Rirev", "CSS for the active theme"],
  ] as const) {
    await page.getByRole("tab", { name: tab }).click();
    const editor = editorOf(page, scope);
    const text = editor.getByRole("textbox", { name: label });
    await expect.poll(() => shownText(text)).not.toBe("");
    await text.fill(`/* ${scope} */`);
    await editor.getByRole("button", { name: "Save" }).click();
    await expect(editor.locator("[data-zuno-part=state]")).toHaveText("Saved.");
  }
  expect(await fake.argsOf("user_css_save")).toEqual([
    { scope: "global", text: "/* global */" },
    { scope: "theme", text: "/* theme */" },
  ]);
  expect((await adoptedTexts(page)).slice(-2)).toEqual(["", ""]);
});

test("a stylesheet changed on disk shows in an editor without unsaved text, and leaves unsaved text alone", async ({ page, fake, product }) => {
  await themingScene(page, { global: { status: "ok", text: "a { color: red; }" } });
  await openCustomization(page, product);
  const editor = editorOf(page, "global");
  const text = editor.getByRole("textbox", { name: "CSS for every theme" });
  await expectText(text, "a { color: red; }");

  await fake.reply("user_css_read", { status: "ok", text: "b { color: blue; }" });
  await fake.emit("appearance:changed", null);
  await expectText(text, "b { color: blue; }");

  await text.press("End");
  await text.pressSequentially(" i {}");
  await fake.reply("user_css_read", { status: "ok", text: "c { color: green; }" });
  await fake.emit("appearance:changed", null);
  await expect.poll(async () => (await fake.calls()).filter((call) => call.command === "user_css_read").length).toBeGreaterThan(4);
  await expectText(text, "b { color: blue; } i {}");
  // Revert shows the file as last read.
  await editor.getByRole("button", { name: "Revert" }).click();
  await expectText(text, "c { color: green; }");
});

test("unsaved text typed back to the file, or met by the file read again, is unsaved no more", async ({ page, fake, product }) => {
  await themingScene(page, { global: { status: "ok", text: "a { color: red; }" } });
  await openCustomization(page, product);
  const editor = editorOf(page, "global");
  const text = editor.getByRole("textbox", { name: "CSS for every theme" });
  const state = editor.locator("[data-zuno-part=state]");
  const save = editor.getByRole("button", { name: "Save" });
  const revert = editor.getByRole("button", { name: "Revert" });
  await expectText(text, "a { color: red; }");

  await text.press("End");
  // A key that keeps the length and one that changes it, each taken back.
  for (const [keys, undo] of [
    ["x", ["Backspace"]],
    ["Shift+ArrowLeft d", ["Shift+ArrowLeft", "}"]],
  ] as const) {
    for (const key of keys.split(" ")) await text.press(key);
    await expect(state).toHaveText("Unsaved changes");
    await expect(save).toBeEnabled();
    for (const key of undo) await text.press(key);
    await expect(state).toHaveText("");
    await expect(save).toBeDisabled();
    await expect(revert).toBeDisabled();
    await expectText(text, "a { color: red; }");
  }

  await text.pressSequentially(" b {}");
  await expect(state).toHaveText("Unsaved changes");
  await fake.reply("user_css_read", { status: "ok", text: "a { color: red; } b {}" });
  await fake.emit("appearance:changed", null);
  await expect(state).toHaveText("");
  await expect(save).toBeDisabled();
  // A key after it is unsaved again, measured against the file as read last.
  await text.press("Backspace");
  await expect(state).toHaveText("Unsaved changes");
  await revert.click();
  await expectText(text, "a { color: red; } b {}");
});

test("300 characters typed fast on a slow CPU, with the core 2 s late and a change on disk mid-typing, stay whole and save whole", async ({ page, fake, product }) => {
  test.setTimeout(90_000);
  await themingScene(page, { global: { status: "ok", text: "" } });
  await page.addInitScript(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { slow(command: string, ms: number): void } } }).__ZUNO_FAKE__.core;
    core.slow("user_css_read", 2000);
  });
  await openCustomization(page, product);
  const editor = editorOf(page, "global");
  const text = editor.getByRole("textbox", { name: "CSS for every theme" });
  await expect(text).toBeEnabled({ timeout: 15_000 });
  const rule = (n: number) => `.r${n} { color: #${String(n).padStart(3, "0")}; }\n`;
  const typed = Array.from({ length: 20 }, (_, n) => rule(n)).join("").slice(0, 300);
  expect(typed).toHaveLength(300);
  await text.focus();
  const unthrottle = await throttleCpu(page, 6);
  await text.pressSequentially(typed.slice(0, 150), { delay: 0 });
  await fake.emit("appearance:changed", null);
  await text.pressSequentially(typed.slice(150), { delay: 0 });
  await unthrottle();
  await expectText(text, typed);
  // The refetch the change asked for has come back: the text is still what was typed.
  await expect.poll(async () => (await fake.calls()).filter((call) => call.command === "user_css_read").length, { timeout: 15_000 }).toBeGreaterThan(2);
  await page.waitForFunction(() => true);
  await expectText(text, typed);
  await text.press("Control+s");
  await expect(editor.locator("[data-zuno-part=state]")).toHaveText("Saved.", { timeout: 15_000 });
  expect((await fake.argsOf("user_css_save")).map((args) => args.text)).toEqual([typed]);
});
