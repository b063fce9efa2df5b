import { expect, test } from "../fixtures";
import type { AppError } from "../../../ipc/generated/wire-types";

test.describe("the window the page finds", () => {
  test("prototype frozen, bootstrap sealed, events as {event, payload}", async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/bridge`);
    await expect(page.locator("#prototype")).toHaveText("frozen");
    await expect(page.locator("#bootstrap")).toHaveText(
      JSON.stringify({ enumerable: false, writable: false, configurable: false, frozen: true }),
    );
    await expect(page.locator("#info")).toContainText('"os":"linux"');

    // Listening starts after the first render; the reply above came after it.
    await fake.emit("library:changed", null);
    await expect(page.locator("#events")).toHaveText(
      JSON.stringify([{ event: "library:changed", payload: null }]),
    );
    expect((await fake.calls()).map((c) => c.command)).toEqual(["get_app_info"]);

    // A channel's frames arrive in order as bytes; a closed channel gets none.
    await expect.poll(() => fake.openChannels()).toHaveLength(1);
    const [channel] = await fake.openChannels();
    await fake.frames(channel!, ["AQI=", "/w=="]);
    await expect(page.locator("#frames")).toHaveText("[[1,2],[255]]");
  });

  test("a failed command rejects with the wire error or a plain text", async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/`);
    const wire = { code: "TRACK_NOT_FOUND", message: "Track not found", severity: "high" } satisfies AppError;
    await fake.reject("get_app_info", wire);
    await fake.reject("seek_to", "Command seek_to not allowed by ACL");
    const outcomes = await page.evaluate(() => {
      const bridge = (window as unknown as { __ZUNO_IPC__: { invoke(c: string, a?: object): Promise<unknown> } })
        .__ZUNO_IPC__;
      return Promise.all([
        bridge.invoke("get_app_info").catch((e: unknown) => e),
        bridge.invoke("seek_to", { positionMs: 1 }).catch((e: unknown) => e),
      ]);
    });
    expect(outcomes).toEqual([wire, "Command seek_to not allowed by ACL"]);
    expect(await fake.calls()).toEqual([
      { command: "get_app_info", args: {} },
      { command: "seek_to", args: { positionMs: 1 } },
    ]);
  });

  test("replies still settle while the test's clock holds the timers", async ({ page, fake, gallery }) => {
    void fake;
    await page.clock.install({ time: new Date("2026-01-02T02:04:06Z") });
    await page.clock.pauseAt(new Date("2026-01-02T03:04:06Z"));
    await page.goto(`${gallery}/bridge`);
    await expect(page.locator("#info")).toContainText('"os":"linux"');
    expect(await page.evaluate(() => new Date().toISOString())).toBe("2026-01-02T03:04:06.000Z");
  });

  test.describe("without a seed", () => {
    test.use({ seed: false });
    test("the page finds no bootstrap object", async ({ page, fake, gallery }) => {
      void fake;
      await page.goto(`${gallery}/bridge`);
      await expect(page.locator("#bootstrap")).toHaveText("absent");
      await expect(page.locator("#prototype")).toHaveText("frozen");
    });
  });

  test("a held reply waits for its release", async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/`);
    await fake.hold("get_app_info");
    await page.evaluate(() => {
      const w = window as unknown as { __ZUNO_IPC__: { invoke(c: string): Promise<unknown> }; __answer?: unknown };
      void w.__ZUNO_IPC__.invoke("get_app_info").then((v) => (w.__answer = v));
    });
    expect(await page.evaluate(() => (window as unknown as { __answer?: unknown }).__answer)).toBeUndefined();
    expect(await fake.release("get_app_info")).toBe(1);
    await expect
      .poll(() => page.evaluate(() => (window as unknown as { __answer?: { os: string } }).__answer?.os))
      .toBe("linux");
  });
});
