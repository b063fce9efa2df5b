// The page tests' fixtures: the two loopback servers (one per worker), the fake core installed
// before any page script, and the checks every test must pass once it has run.
import { test as base, expect, type Locator, type Page } from "@playwright/test";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

import { splashMinimumMs } from "../../app/splash";
import { loadContract } from "../contract";
import type { AfterTestViolations } from "../fake-core/after-test-checks";
import type { ScriptedPreview } from "../fake-core/backups";
import type { DeliveryOrder, WireError } from "../fake-core/fake-core";
import type { ScriptedImport } from "../fake-core/playlists";
import type { ScriptedThemeImport } from "../fake-core/themes";
import type { RestoreReportDto } from "../../ipc/generated/wire-types";
import { serveFolder, type StaticServer } from "./static-server";

const web = fileURLToPath(new URL("../..", import.meta.url));
const fakeCoreBundle = fileURLToPath(new URL("../.build/fake-core/fake-core.js", import.meta.url));

interface Servers {
  product: StaticServer;
  gallery: StaticServer;
}

/** The tests' handle on the fake core inside the page. */
export class FakeCoreControl {
  constructor(private readonly page: Page) {}

  private run<T>(action: string, args: unknown[]): Promise<T> {
    return this.page.evaluate(
      ([name, values]) => {
        const fake = (window as unknown as { __ZUNO_FAKE__: { core: Record<string, unknown> } })
          .__ZUNO_FAKE__.core;
        const member = fake[name as string] as (...a: unknown[]) => unknown;
        return member.apply(fake, values as unknown[]) as T;
      },
      [action, args] as const,
    );
  }

  reply(command: string, value: unknown) {
    return this.run<void>("reply", [command, value]);
  }
  reject(command: string, error: WireError | string) {
    return this.run<void>("reject", [command, error]);
  }
  restore(command: string) {
    return this.run<void>("restore", [command]);
  }
  hold(command: string) {
    return this.run<void>("hold", [command]);
  }
  release(command?: string) {
    return this.run<number>("release", command === undefined ? [] : [command]);
  }
  /** Settles every reply of `command` `ms` after its call (0: at once again). */
  slow(command: string, ms: number) {
    return this.run<void>("slow", [command, ms]);
  }
  expectUnhandled(command: string) {
    return this.run<void>("expectUnhandled", [command]);
  }
  /** Replaces the devices `list_output_devices` answers and sends `audio:devices-changed`. */
  setOutputDevices(devices: { name: string; isDefault: boolean }[]) {
    return this.run<void>("setOutputDevices", [devices]);
  }
  emit(event: string, payload: unknown) {
    return this.run<void>("emit", [event, payload]);
  }
  /** Moves the installed updater's status on and announces it with `update:changed`. */
  updaterChange(change: Record<string, unknown>) {
    return this.run<void>("updaterChange", [change]);
  }
  /** Scripts the answers of the next online confirmation windows, each `delayMs` after its call. */
  answerOnlineConsent(answers: boolean[], delayMs = 0) {
    return this.run<void>("answerOnlineConsent", [answers, delayMs]);
  }
  /** Sets the offline flag and cache counts of `online_status` and the system-wide shortcuts' support and failures. */
  setOnlineAccess(change: Record<string, unknown>) {
    return this.run<void>("setOnlineAccess", [change]);
  }
  /** Channels the page has open, by id. */
  openChannels() {
    return this.run<number[]>("openChannels", []);
  }
  /** Sends frames (base64 text, as the shell carries them) to a channel of the page. */
  frames(channel: number, base64Frames: string[]) {
    return this.page.evaluate(
      ([id, frames]) =>
        (window as unknown as { __ZUNO_IPC__: { frames(i: number, f: string[]): void } }).__ZUNO_IPC__.frames(
          id,
          frames,
        ),
      [channel, base64Frames] as const,
    );
  }
  /** Queues the answers of the core's next folder dialogs: a path, or null to cancel. */
  answerFolderDialog(...answers: (string | null)[]) {
    return this.run<void>("answerFolderDialog", [answers]);
  }
  /** Queues the answers of the core's next backup open dialogs: a preview without its token, or null to cancel. */
  answerBackupDialog(...answers: (ScriptedPreview | null)[]) {
    return this.run<void>("answerBackupDialog", [answers]);
  }
  /** Queues the answers of the next playlist file open dialogs: a file without its token, or null to cancel. */
  answerImportDialog(...answers: (ScriptedImport | null)[]) {
    return this.run<void>("answerImportDialog", [answers]);
  }
  /** The token that was waiting at each playlist import discard (null: none). */
  importDiscards() {
    return this.run<(number | null)[]>("importDiscards", []);
  }
  /** Queues the answers of the next theme file open dialogs: a file without its token, or null to cancel. */
  answerThemeImportDialog(...answers: (ScriptedThemeImport | null)[]) {
    return this.run<void>("answerThemeImportDialog", [answers]);
  }
  /** Queues the answers of the next theme export dialogs (false: cancelled). */
  answerThemeExportDialog(...answers: boolean[]) {
    return this.run<void>("answerThemeExportDialog", [answers]);
  }
  /** The token that was waiting at each theme import discard (null: none). */
  themeImportDiscards() {
    return this.run<(number | null)[]>("themeImportDiscards", []);
  }
  /** What the next restores of the waiting backup answer. */
  setRestoreReport(report: RestoreReportDto) {
    return this.run<void>("setRestoreReport", [report]);
  }
  emitWithReply(command: string, event: string, payload: unknown, order: DeliveryOrder) {
    return this.run<void>("emitWithReply", [command, event, payload, order]);
  }
  calls() {
    return this.page.evaluate(() =>
      JSON.parse(
        JSON.stringify(
          (window as unknown as { __ZUNO_FAKE__: { core: { calls: unknown } } }).__ZUNO_FAKE__.core
            .calls,
        ),
      ),
    ) as Promise<{ command: string; args: Record<string, unknown> }[]>;
  }
  /** The arguments of every call of `command` so far, in order. */
  async argsOf(command: string) {
    return (await this.calls()).filter((call) => call.command === command).map((call) => call.args);
  }
  /** Runs a scenario step on the fake core before any script of the next page load. */
  async beforeLoad(action: "reply" | "reject" | "hold" | "installUpdater" | "setOnlineAccess" | "answerOnlineConsent" | "setSettings", ...args: unknown[]) {
    await this.page.addInitScript(
      ([name, values]) => {
        const fake = (window as unknown as { __ZUNO_FAKE__: { core: Record<string, unknown> } }).__ZUNO_FAKE__.core;
        (fake[name as string] as (...a: unknown[]) => unknown).apply(fake, values as unknown[]);
      },
      [action, args] as const,
    );
  }
  violations() {
    return this.page.evaluate(() =>
      (window as unknown as { __ZUNO_FAKE__: { violations(): AfterTestViolations } }).__ZUNO_FAKE__.violations(),
    );
  }
}

export const noViolations: AfterTestViolations = {
  unknownHooks: [],
  rawKeys: [],
  policyViolations: [],
  unexpectedCommands: [],
};

interface Options {
  /** Run the core's bootstrap script before the page (false: a page without a seed). */
  seed: boolean;
  /** Apply the after-test checks (off only for a test of the checks themselves). */
  afterChecks: boolean;
  /** Start the fake core as a first run: no library folder and no folders. */
  firstRun: boolean;
}

/** Has the product page's splash count its minimum time as already shown, so the splash leaves as
 * soon as the page dismisses it instead of covering the page (and taking the pointer) for its first
 * seconds of wall time. The page still records its own start: a page whose inline start script was
 * refused reads no start at all. The splash's timing itself is tested on the gallery. */
function splashShownScript(productOrigin: string): string {
  return `(() => {
  if (location.origin !== ${JSON.stringify(productOrigin)}) return;
  let start;
  Object.defineProperty(window, "__zunoSplashStart", {
    configurable: true,
    enumerable: true,
    get: () => (start === undefined ? undefined : start - ${splashMinimumMs}),
    set: (value) => { start = value; },
  });
})();`;
}

export const test = base.extend<
  Options & { fake: FakeCoreControl; product: string; gallery: string },
  { servers: Servers }
>({
  seed: [true, { option: true }],
  afterChecks: [true, { option: true }],
  firstRun: [false, { option: true }],
  servers: [
    async ({}, use) => {
      const directives = loadContract().contentSecurityPolicy;
      const product = await serveFolder(`${web}dist`, directives);
      const gallery = await serveFolder(`${web}test/.build/gallery`, directives);
      await use({ product, gallery });
      await Promise.all([product.close(), gallery.close()]);
    },
    { scope: "worker" },
  ],
  product: async ({ servers }, use) => use(servers.product.origin),
  gallery: async ({ servers }, use) => use(servers.gallery.origin),
  fake: async ({ page, servers, seed, afterChecks, firstRun }, use) => {
    const contract = loadContract();
    const options = { settings: contract.settings, firstRun };
    await page.addInitScript({ content: splashShownScript(servers.product.origin) });
    await page.addInitScript({
      content: `${readFileSync(fakeCoreBundle, "utf8")}\nZunoFakeCore.install(${JSON.stringify(options)});`,
    });
    if (seed) await page.addInitScript({ content: contract.bootstrapScript });
    const control = new FakeCoreControl(page);
    await use(control);
    if (afterChecks) expect(await control.violations()).toEqual(noViolations);
  },
});

export { expect };

/**
 * Slows the page's CPU by `rate` (4: four times slower) through the browser's DevTools protocol,
 * as on a loaded machine, until the page closes or the returned function is called.
 */
export async function throttleCpu(page: Page, rate: number): Promise<() => Promise<void>> {
  const session = await page.context().newCDPSession(page);
  await session.send("Emulation.setCPUThrottlingRate", { rate });
  return async () => {
    await session.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await session.detach();
  };
}

/**
 * Types `text` into the focused field one character every `gapMs` of wall time, as a quick
 * typist does: each key is sent without waiting for the page to have handled the one before.
 */
export async function typeQuickly(page: Page, text: string, gapMs = 5): Promise<void> {
  const sent: Promise<void>[] = [];
  for (const character of text) {
    sent.push(page.keyboard.press(character === " " ? "Space" : character, { delay: 0 }));
    await new Promise((resolve) => setTimeout(resolve, gapMs));
  }
  await Promise.all(sent);
}

/**
 * Types `text` into `field` as fast as the browser takes keys (no delay between them) on a page
 * whose CPU runs six times slower, as on a loaded machine. The CPU stays slow until the returned
 * function is called, so what the test does next (an Enter) happens under the same load.
 */
export async function typeFastOnSlowCpu(page: Page, field: Locator, text: string): Promise<() => Promise<void>> {
  const unthrottle = await throttleCpu(page, 6);
  await field.pressSequentially(text, { delay: 0 });
  return unthrottle;
}

/** Poll rounds for a poll that moves the paused clock itself: the page's time moves only in the
 * rounds, so a round waits only a frame of wall time for the page to finish what the step began. */
export const clockRounds = { intervals: [16] };

/** Installs the test's clock and stops it, so the page's time moves only when the test moves it. */
export async function pauseClock(page: Page): Promise<void> {
  // The installed clock runs until the pause, so the pause lies well ahead of it: on a loaded
  // machine more than a second can pass between the two calls.
  await page.clock.install({ time: new Date("2026-01-02T02:04:06Z") });
  await page.clock.pauseAt(new Date("2026-01-02T03:04:06Z"));
}

/** The element's box once its opening animation has run: a panel that pops in starts scaled down. */
export async function settledBox(locator: Locator) {
  await locator.evaluate((element) => Promise.all(element.getAnimations().map((animation) => animation.finished)));
  return (await locator.boundingBox())!;
}
