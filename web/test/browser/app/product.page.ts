import { readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

import { expect, test } from "../fixtures";

test.describe("the product build", () => {
  test("runs its page shell under the program's policy", async ({ page, fake, product }) => {
    void fake;
    await page.goto(`${product}/`);
    await expect(page.locator("#root")).toBeAttached();
    expect(await page.evaluate(() => typeof (window as unknown as { __zunoSplashStart?: number }).__zunoSplashStart)).toBe(
      "number",
    );
  });

  test("leads `/` and the page shell's own path to the start page", async ({ page, fake, product }) => {
    void fake;
    for (const path of ["/", "/index.html"]) {
      await page.goto(`${product}${path}`);
      await expect(page).toHaveURL(`${product}/home`);
      await expect(page.locator("[data-zuno=app-shell]")).toBeVisible();
    }
  });

  test("carries no gallery or fake core", async ({ page, fake, product }) => {
    void fake;
    await page.goto(`${product}/__ui`);
    await expect(page.locator("[data-zuno=app-info]")).toHaveCount(0);
    const assets = fileURLToPath(new URL("../../../dist/assets", import.meta.url));
    for (const name of readdirSync(assets)) {
      const text = readFileSync(`${assets}/${name}`, "utf8");
      expect(text, name).not.toContain("__ZUNO_FAKE__");
      expect(text, name).not.toContain("no-such-hook");
    }
  });
});
