import { expect, test } from "../fixtures";

test.describe("the page's language in a Portuguese web view", () => {
  test.use({ locale: "pt-BR" });

  test.describe("with no seed", () => {
    test.use({ seed: false });

    test("starts in Portuguese, plurals included, and marks the root", async ({ page, fake, gallery }) => {
      void fake;
      await page.goto(`${gallery}/language`);
      await expect(page.locator("[data-count]")).toHaveText(["0 música", "1 música", "2 músicas", "1.234 músicas"]);
      await expect(page.locator("#close")).toHaveText("Fechar");
      expect(await page.evaluate(() => document.documentElement.lang)).toBe("pt-BR");
    });

    test("the product page marks its root before anything renders", async ({ page, fake, product }) => {
      // The root reads the settings on mount and would then follow the stored language: held.
      await fake.beforeLoad("hold", "get_settings");
      await page.goto(`${product}/`);
      await expect(page.locator("html")).toHaveAttribute("lang", "pt-BR");
    });
  });

  test("the seeded language wins over the web view's", async ({ page, fake, gallery }) => {
    void fake;
    await page.goto(`${gallery}/language`);
    await expect(page.locator("[data-count]")).toHaveText(["0 songs", "1 song", "2 songs", "1,234 songs"]);
    expect(await page.evaluate(() => document.documentElement.lang)).toBe("en");
  });

  test("a switch re-renders every text at once and moves the root's lang", async ({ page, fake, gallery }) => {
    void fake;
    await page.goto(`${gallery}/language`);
    await expect(page.locator("#close")).toHaveText("Close");
    await page.locator("#to-pt").click();
    await expect(page.locator("[data-count]")).toHaveText(["0 música", "1 música", "2 músicas", "1.234 músicas"]);
    await expect(page.locator("#close")).toHaveText("Fechar");
    await expect(page.locator("html")).toHaveAttribute("lang", "pt-BR");
    await page.locator("#to-en").click();
    await expect(page.locator("#close")).toHaveText("Close");
    await expect(page.locator("html")).toHaveAttribute("lang", "en");
  });
});
