// An artist's About section against the fake core: the automatic lookup sent once per artist
// while the page is open, whatever `library:changed` reads the information again meanwhile; a
// failed lookup shown once and "Look up again", held off while it runs; hiding and showing, each
// moving focus to the heading; a long biography folded; a biography that holds markup drawn as the
// characters it is.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";
import type { FakeArtistInfo } from "../../fake-core/online-info";
import type { ArtistInfoDto } from "../../../ipc/generated/wire-types";
import { catalogueScene } from "./scene";

const detail = "[data-zuno=artist-detail]";
const about = `${detail} [data-zuno-part=artist-about]`;
const toasts = "[data-zuno=toast]";

const info = (over: Partial<ArtistInfoDto>): ArtistInfoDto => ({ state: "pending", bio: null, photo: null, matchedName: null, needsFetch: true, online: true, ...over });
const ready = (text: string, over: Partial<ArtistInfoDto> = {}) =>
  info({
    state: "ready",
    needsFetch: false,
    bio: { text, lang: "pt", title: "Artist 0002" },
    photo: { hash: "4f0c2a9d1e7b3c5a8d6e0f1a2b3c4d5e.jpg", file: "Artist.jpg", credit: null, license: "CC BY 4.0" },
    ...over,
  });
const failure = { error: { code: "SOMETHING_UNLISTED", message: "the encyclopedia answered nonsense", severity: "warning" as const } };

/** Artist 2's stored information and what a lookup of it finds, before the page loads. */
async function openArtist(page: Page, product: string, artist: FakeArtistInfo) {
  await catalogueScene(page, { tracks: 200, albums: 20, artists: 5 });
  await page.addInitScript((a: FakeArtistInfo) => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: { state: { onlineInfo: { artists: Record<number, FakeArtistInfo> } } } } }).__ZUNO_FAKE__.core.state;
    state.onlineInfo.artists[2] = a;
  }, artist);
  await page.goto(`${product}/artists/2`);
  await expect(page.locator(`${detail} h1`)).toHaveText("Artist 0002", { timeout: 15_000 });
}

const heading = (page: Page) => page.locator(about).getByRole("heading", { name: "About" });

test.describe("the About section", () => {
  test("a needed lookup is sent once; its own library:changed and two more read the information again but ask nothing", async ({ page, fake, product }) => {
    await fake.beforeLoad("hold", "artist_info_fetch");
    await openArtist(page, product, { info: info({}), lookup: ready("Artist 0002 sings.") });
    await expect.poll(async () => (await fake.argsOf("artist_info_fetch")).length).toBe(1);
    expect(await fake.argsOf("artist_info_fetch")).toEqual([{ artistId: 2, force: false }]);
    await expect(page.locator(about)).toHaveAttribute("aria-busy", "true");
    await expect(page.locator(about).getByRole("status")).toHaveText("Looking up information about this artist");

    // Reads while the lookup runs still say the lookup is needed.
    const reads = (await fake.argsOf("artist_info_get")).length;
    await fake.emit("library:changed", null);
    await fake.emit("library:changed", null);
    await expect.poll(async () => (await fake.argsOf("artist_info_get")).length).toBeGreaterThanOrEqual(reads + 1);
    await fake.release("artist_info_fetch");
    await expect(page.locator(`${about} [data-zuno-part=artist-about-bio]`)).toHaveText("Artist 0002 sings.");
    await expect(page.locator(about)).toHaveAttribute("aria-busy", "false");
    const settled = (await fake.argsOf("artist_info_get")).length;
    // Stored information that says a lookup is due again (a scan changed the artist's match, say)
    // is read, and shown, but asks nothing more while the page stays open.
    await page.evaluate(() => {
      const state = (window as unknown as { __ZUNO_FAKE__: { core: { state: { onlineInfo: { artists: Record<number, { info: { needsFetch: boolean } }> } } } } }).__ZUNO_FAKE__.core.state;
      state.onlineInfo.artists[2]!.info.needsFetch = true;
    });
    await fake.emit("library:changed", null);
    await expect.poll(async () => (await fake.argsOf("artist_info_get")).length).toBeGreaterThan(settled);
    await expect(page.locator(`${about} [data-zuno-part=artist-about-bio]`)).toHaveText("Artist 0002 sings.");
    await expect(page.locator(about).getByRole("status")).toHaveCount(0);
    expect(await fake.argsOf("artist_info_fetch")).toHaveLength(1);

    // The bio reads in its own language; the credit names it in the page's words.
    await expect(page.locator(`${about} [data-zuno-part=artist-about-bio]`)).toHaveAttribute("lang", "pt");
    await expect(page.locator(`${about} [data-zuno-part=artist-about-credits]`)).toHaveText(
      "Text: “Artist 0002”, Portuguese Wikipedia, CC BY-SA 4.0Picture: CC BY 4.0, via Wikimedia Commons",
    );
    await expect(page.locator(about).getByRole("img", { name: "Picture of Artist 0002" })).toBeVisible();
  });

  test("a failed lookup is told once; Look up again asks with force, is held off while it runs, and focuses the heading", async ({ page, fake, product }) => {
    await openArtist(page, product, { info: info({}), lookup: failure });
    await expect(page.locator(about)).toContainText("Couldn't look up this artist online.", { timeout: 15_000 });
    await expect(page.locator(toasts).filter({ hasText: "Couldn't look up this artist online." })).toHaveCount(1);
    await fake.emit("library:changed", null);
    await expect.poll(async () => (await fake.argsOf("artist_info_get")).length).toBeGreaterThanOrEqual(2);
    expect(await fake.argsOf("artist_info_fetch")).toEqual([{ artistId: 2, force: false }]);

    await page.evaluate(() => {
      const state = (window as unknown as { __ZUNO_FAKE__: { core: { state: { onlineInfo: { artists: Record<number, { lookup: unknown }> } } } } }).__ZUNO_FAKE__.core.state;
      state.onlineInfo.artists[2]!.lookup = {
        state: "ready",
        bio: { text: "Found at last.", lang: "en", title: "Artist 0002" },
        photo: null,
        matchedName: "Artist Two",
        needsFetch: false,
        online: true,
      };
    });
    await fake.hold("artist_info_fetch");
    const again = page.locator(about).getByRole("button", { name: "Look up again" });
    await again.click();
    await expect(again).toBeDisabled();
    await again.click({ force: true });
    await fake.release("artist_info_fetch");
    await expect(page.locator(`${about} [data-zuno-part=artist-about-bio]`)).toHaveText("Found at last.");
    await expect(page.locator(about)).toContainText("Matched to the MusicBrainz artist “Artist Two”");
    await expect(heading(page)).toBeFocused();
    expect(await fake.argsOf("artist_info_fetch")).toEqual([
      { artistId: 2, force: false },
      { artistId: 2, force: true },
    ]);
  });

  test("hiding and showing again each move focus to the heading", async ({ page, fake, product }) => {
    await openArtist(page, product, { info: ready("A short bio."), lookup: failure });
    await page.locator(about).getByRole("button", { name: "Hide this information" }).click();
    await expect(page.locator(about)).toContainText("The bio and picture from the internet are hidden for this artist.");
    await expect(heading(page)).toBeFocused();
    await page.locator(about).getByRole("button", { name: "Show it again" }).click();
    await expect(page.locator(`${about} [data-zuno-part=artist-about-bio]`)).toHaveText("A short bio.");
    await expect(heading(page)).toBeFocused();
    expect(await fake.argsOf("artist_info_set_hidden")).toEqual([
      { artistId: 2, hidden: true },
      { artistId: 2, hidden: false },
    ]);
    expect(await fake.argsOf("artist_info_fetch")).toEqual([]);
  });

  test("a long biography starts folded at its first paragraph", async ({ page, fake, product }) => {
    void fake;
    const long = `${"First paragraph. ".repeat(30).trim()}\n\n${"Second paragraph. ".repeat(30).trim()}`;
    await openArtist(page, product, { info: ready(long), lookup: failure });
    const paragraphs = page.locator(`${about} [data-zuno-part=artist-about-bio] p`);
    await expect(paragraphs).toHaveCount(1);
    const toggle = page.locator(about).getByRole("button", { name: "Read more" });
    await expect(toggle).toHaveAttribute("aria-expanded", "false");
    await toggle.click();
    await expect(paragraphs).toHaveCount(2);
    await expect(page.locator(about).getByRole("button", { name: "Read less" })).toHaveAttribute("aria-expanded", "true");
  });

  test("a biography holding markup shows its characters and makes no element", async ({ page, fake, product }) => {
    void fake;
    const markup = "<img src=x onerror=\"window.__hit=1\"><b>bold</b>";
    await openArtist(page, product, { info: ready(markup, { photo: null, matchedName: "<i>x</i>" }), lookup: failure });
    const bio = page.locator(`${about} [data-zuno-part=artist-about-bio]`);
    await expect(bio).toHaveText(markup);
    await expect(page.locator(about).locator("img, b, i")).toHaveCount(0);
    await expect(page.locator(about)).toContainText("Matched to the MusicBrainz artist “<i>x</i>”");
    expect(await page.evaluate(() => (window as unknown as { __hit?: number }).__hit)).toBeUndefined();
  });

  test("no section with online access off; with it on, an unknown artist says how to match it", async ({ page, fake, product }) => {
    void fake;
    await openArtist(page, product, { info: info({ state: "off", needsFetch: false, online: false }), lookup: failure });
    await expect(page.locator(`${detail} [data-zuno-part=albums]`)).toBeVisible();
    await expect(page.locator(about)).toHaveCount(0);
    await page.evaluate(() => {
      const state = (window as unknown as { __ZUNO_FAKE__: { core: { state: { onlineInfo: { artists: Record<number, { info: unknown }> } } } } }).__ZUNO_FAKE__.core.state;
      state.onlineInfo.artists[2]!.info = { state: "noMatch", bio: null, photo: null, matchedName: null, needsFetch: false, online: true };
    });
    await fake.emit("library:changed", null);
    await expect(page.locator(about)).toContainText("Match some of this artist's songs in Library health to get a bio and a picture.");
  });
});
