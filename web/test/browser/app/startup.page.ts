// The product page's start-up against the fake core: `app_ready`, the player's first reads, the
// language, and the routes it has so far.
import { loadContract } from "../../contract";
import { expect, test } from "../fixtures";

const toasts = "[data-zuno=toast]";
const count = async (fake: { calls(): Promise<{ command: string }[]> }, command: string) =>
  (await fake.calls()).filter((call) => call.command === command).length;

test.describe("app_ready", () => {

  test("is sent once with a library folder, and once more after a reload", async ({ page, fake, product }) => {
    await page.goto(`${product}/`);
    await expect(page.locator("[data-view=shell]")).toBeVisible();
    await expect.poll(() => count(fake, "app_ready")).toBe(1);
    await page.reload();
    await expect(page.locator("[data-view=shell]")).toBeVisible();
    await expect.poll(() => count(fake, "app_ready")).toBe(1);
    expect(await count(fake, "get_audio_state")).toBe(1);
  });

  test("is sent once without a library folder (the first-run branch)", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "get_library_path", null);
    await page.goto(`${product}/`);
    await expect(page.locator("main[data-view=onboarding]")).toBeVisible();
    await expect.poll(() => count(fake, "app_ready")).toBe(1);
  });

  for (const first of ["app_ready", "the player reads"] as const) {
    test(`held replies released with ${first} first change nothing`, async ({ page, fake, product }) => {
      const reads = ["get_audio_state", "get_queue_state", "take_restore_notice"];
      for (const command of ["app_ready", ...reads]) await fake.beforeLoad("hold", command);
      await page.goto(`${product}/`);
      await expect(page.locator("[data-view=shell]")).toBeVisible();
      if (first === "app_ready") await fake.release("app_ready");
      for (const command of reads) await fake.release(command);
      if (first !== "app_ready") await fake.release("app_ready");
      await expect.poll(() => count(fake, "app_ready")).toBe(1);
      for (const command of reads) expect(await count(fake, command)).toBe(1);
      await expect(page.locator(toasts)).toHaveCount(0);
    });
  }
});

test.describe("the drag kit's module", () => {
  for (const arrives of [true, false]) {
    test(`${arrives ? "in" : "failing to come"}: the shell and the Tracks screen are drawn, their rows ${arrives ? "point to the kit's keyboard instructions" : "with nothing to lift them"}`, async ({ page, fake, product }) => {
      void fake;
      await page.addInitScript(() => {
        (window as unknown as { __ZUNO_FAKE__: { core: { state: { trackLibrary: { count: number } } } } }).__ZUNO_FAKE__.core.state.trackLibrary.count = 100;
      });
      if (!arrives) await page.route(/\/assets\/drag-kit-parts-[^/]*\.js$/, (route) => route.abort());
      const warnings: string[] = [];
      page.on("console", (message) => {
        if (message.type() === "warning") warnings.push(message.text());
      });
      await page.goto(`${product}/tracks`);
      await expect(page.locator("[data-view=shell]")).toBeVisible();
      const row = page.locator("[data-zuno=track-row]").first();
      await expect(row).toBeVisible();
      const help = await row.getAttribute("aria-describedby");
      if (arrives) {
        expect(help).toBeTruthy();
        await expect(page.locator(`[id="${help}"]`)).toHaveCount(1);
      } else {
        expect(help).toBeFalsy();
      }
      expect(warnings.some((text) => text.startsWith("The drag kit could not be loaded"))).toBe(!arrives);
    });
  }
});

test.describe("the player's first reads", () => {

  for (const [skipped, text] of [
    [0, null],
    [1, "One track from your last session is no longer available and was skipped."],
    [3, "3 tracks from your last session are no longer available and were skipped."],
  ] as const) {
    test(`a restore notice of ${skipped}`, async ({ page, fake, product }) => {
      await fake.beforeLoad("reply", "take_restore_notice", skipped);
      await page.goto(`${product}/`);
      await expect(page.locator("main")).toBeVisible();
      await expect.poll(() => count(fake, "take_restore_notice")).toBe(1);
      if (text) await expect(page.locator(toasts)).toHaveText([new RegExp(text)]);
      else await expect(page.locator(toasts)).toHaveCount(0);
    });
  }

  test("a failing get_audio_state shows the generic text", async ({ page, fake, product }) => {
    await fake.beforeLoad("reject", "get_audio_state", "Command get_audio_state not found");
    await page.goto(`${product}/`);
    await expect(page.locator(toasts)).toHaveText([/An error occurred\. Please try again\./]);
  });
});

test.describe("the language", () => {
  test.use({ seed: false });

  const settingsWith = (language: string) => {
    const settings = loadContract().settings as Record<string, Record<string, unknown>>;
    return { ...settings, general: { ...settings.general, language } };
  };
  const seedWith = (language: string) => {
    const seed = { settings: settingsWith(language), userCss: null };
    return `Object.defineProperty(window, "__ZUNO_BOOTSTRAP__", { value: Object.freeze(${JSON.stringify(seed)}) });`;
  };

  test("a pt-BR seed in an English web view starts in pt-BR", async ({ page, fake, product }) => {
    await page.addInitScript({ content: seedWith("pt-BR") });
    // The root reads the settings again on mount: held, only the seed can name the language.
    await fake.beforeLoad("hold", "get_settings");
    await fake.beforeLoad("reply", "take_restore_notice", 1);
    await page.goto(`${product}/`);
    await expect(page.locator("html")).toHaveAttribute("lang", "pt-BR");
    await expect(page.locator(toasts)).toHaveText([/Uma faixa da sua última sessão/]);
  });

  for (const [language, expected, text] of [
    ["pt-BR", "pt-BR", /A fila está vazia/],
    ["fr", "en", /The queue is empty/],
  ] as const) {
    test(`settings:changed bringing ${language} leaves the page in ${expected}`, async ({ page, fake, product }) => {
      await page.goto(`${product}/`);
      await expect(page.locator("main")).toBeVisible();
      await fake.reply("get_settings", settingsWith(language));
      await fake.emit("settings:changed", { group: "general" });
      await expect.poll(() => count(fake, "get_settings")).toBeGreaterThanOrEqual(2);
      await expect(page.locator("html")).toHaveAttribute("lang", expected);
      await fake.emit("audio:error", { trackId: null, code: "QUEUE_EMPTY" });
      await expect(page.locator(toasts)).toHaveText([text]);
    });
  }
});

test("/__ui and any path outside the table show Not Found inside the page; / leads to Home", async ({ page, fake, product }) => {
  void fake;
  for (const path of ["/__ui", "/no/such/screen"]) {
    await page.goto(`${product}${path}`);
    await expect(page.locator("[data-view=shell]")).toContainText("Not Found");
  }
  await page.goto(`${product}/`);
  await expect(page.locator("[data-view=shell] [data-zuno=home]")).toBeVisible();
  expect(new URL(page.url()).pathname).toBe("/home");
  await expect(page.locator("[data-view=shell]")).not.toContainText("Not Found");
});

test.describe("the first screen's reads", () => {
  test.use({ seed: false });

  const seedStartingOn = (startPage: string) => {
    const settings = loadContract().settings as Record<string, Record<string, unknown>>;
    const seed = { settings: { ...settings, layout: { ...settings.layout, startPage } }, userCss: null };
    return `Object.defineProperty(window, "__ZUNO_BOOTSTRAP__", { value: Object.freeze(${JSON.stringify(seed)}) });`;
  };
  const withTracks = () =>
    (window as unknown as { __ZUNO_FAKE__: { core: { state: { trackLibrary: { count: number } } } } }).__ZUNO_FAKE__.core.state.trackLibrary.count = 300;
  // The theme's read is the first thing the drawn root asks for.
  const before = (calls: { command: string }[], command: string, drawn = "load_themes") => {
    const at = calls.findIndex((call) => call.command === command);
    const drawnAt = calls.findIndex((call) => call.command === drawn);
    return at >= 0 && drawnAt >= 0 && at < drawnAt;
  };

  for (const [startPage, address, readsTracks] of [
    ["tracks", "/", true],
    ["home", "/tracks", true],
    ["home", "/", false],
    ["albums", "/", false],
  ] as const) {
    test(`start page ${startPage} at ${address}: ${readsTracks ? "the first track page read once, before the root draws" : "no track page read before the root draws"}`, async ({ page, fake, product }) => {
      await page.addInitScript({ content: seedStartingOn(startPage) });
      await page.addInitScript(withTracks);
      await page.goto(`${product}${address}`);
      await expect(page.locator("[data-view=shell]")).toBeVisible();
      if (readsTracks) await expect(page.locator('[data-zuno="track-row"][data-index="0"]')).toBeVisible();
      const calls = await fake.calls();
      expect(before(calls, "get_library_path")).toBe(true);
      if (readsTracks) {
        expect(before(calls, "tracks_page")).toBe(true);
        expect(calls.filter((call) => call.command === "tracks_page")).toHaveLength(1);
      } else {
        expect(before(calls, "tracks_page")).toBe(false);
      }
      await expect(page.locator(toasts)).toHaveCount(0);
    });
  }

  test("the queue is read once the window is up, and the rows are drawn before", async ({ page, fake, product }) => {
    await page.addInitScript({ content: seedStartingOn("tracks") });
    await page.addInitScript(withTracks);
    await fake.beforeLoad("hold", "app_ready");
    await page.goto(`${product}/`);
    await expect(page.locator('[data-zuno="track-row"][data-index="0"]')).toBeVisible();
    await expect.poll(() => count(fake, "app_ready")).toBe(1);
    expect(await count(fake, "get_queue_state")).toBe(0);
    await fake.release("app_ready");
    await expect.poll(() => count(fake, "get_queue_state")).toBe(1);
    await expect(page.locator(toasts)).toHaveCount(0);
  });
});
