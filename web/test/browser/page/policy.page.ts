import { expect, test } from "../fixtures";

test.describe("the served policy", () => {
  test.use({ afterChecks: false });

  test("refuses the page's code from strings and its connections", async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/policy`);
    await expect(page.locator("#outcomes")).toHaveText(JSON.stringify({ eval: "refused", fetch: "refused" }));
    await expect
      .poll(async () => (await fake.violations()).policyViolations.map((v) => v.split(":")[0]).sort())
      .toEqual(["connect-src", "script-src"]);
  });
});
