import { expect, test } from "../fixtures";

test.describe("the after-test checks", () => {
  test.use({ afterChecks: false });

  test("a faulty page fails every check", async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/wrong`);
    await expect(page.locator("[data-zuno=no-such-hook]")).toBeVisible();
    await expect.poll(async () => (await fake.violations()).policyViolations.length).toBeGreaterThan(0);
    const found = await fake.violations();
    expect(found.unknownHooks).toEqual(["data-zuno=no-such-hook"]);
    expect(found.rawKeys).toEqual(["screens.home.title"]);
    expect(found.policyViolations[0]).toMatch(/^script-src/);
    expect(await page.evaluate(() => "__injected" in window)).toBe(false);
  });

  test("a command without an answer is reported", async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/`);
    const error = await page.evaluate(() =>
      (window as unknown as { __ZUNO_IPC__: { invoke(c: string): Promise<unknown> } }).__ZUNO_IPC__
        .invoke("play_track")
        .catch((e: unknown) => e),
    );
    expect(error).toBe("Command play_track not found");
    expect((await fake.violations()).unexpectedCommands).toEqual(["play_track"]);
  });
});
