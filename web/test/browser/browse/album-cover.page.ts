// "Change cover" on an album's page against the fake core: with online covers off the dialog says
// how to turn them on and still takes a file; without a known release it asks the archive for
// nothing; a search shows its pictures, a picture gone meanwhile leaves the list, a picture used
// becomes the hero's cover; a cancelled picker and an unreadable image; the way back to the files'
// artwork, offered only once a cover was chosen; the four actions held off while one runs.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";
import { fakeCoverCandidate, type FakeAlbumCover } from "../../fake-core/online-info";
import { catalogueScene } from "./scene";

const detail = "[data-zuno=album-detail]";
const dialog = "[data-zuno=album-cover-dialog]";
const toasts = "[data-zuno=toast]";
const filesCover = "f11e5f11e5f11e5f11e5f11e5f11e5f1.jpg";

const threePictures = [fakeCoverCandidate("101", ["Front"]), fakeCoverCandidate("102", ["Back", "Medium"]), fakeCoverCandidate("103", [])];

/** Album 3, "Night Transit", with its cover record as the scenario gives it. */
async function openNightTransit(page: Page, product: string, cover: Partial<Omit<FakeAlbumCover, "options">> & { options?: Partial<FakeAlbumCover["options"]> }) {
  await catalogueScene(page, { tracks: 200, albums: 20, artists: 5, albumChanges: { 3: { album: "Night Transit", coverHash: filesCover } } });
  const record: FakeAlbumCover = {
    filesCover,
    find: { lookup: "found", candidates: threePictures },
    goneImages: [],
    fileAnswers: [],
    ...cover,
    options: { current: filesCover, chosen: null, hasRelease: true, online: true, ...cover.options },
  };
  await page.addInitScript((r: FakeAlbumCover) => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: { state: { onlineInfo: { covers: Record<number, FakeAlbumCover> } } } } }).__ZUNO_FAKE__.core.state;
    state.onlineInfo.covers[3] = r;
  }, record);
  // Every picture address the hero and the dialog are given, kept even though the pictures of
  // the core's scheme do not load here (the cover then draws its placeholder).
  await page.addInitScript(() => {
    const seen: Record<string, string[]> = { hero: [], dialog: [] };
    (window as unknown as { __covers: typeof seen }).__covers = seen;
    const places = { hero: "[data-zuno=album-detail] [data-zuno-part=hero] img", dialog: "[data-zuno=album-cover-dialog] img" };
    new MutationObserver(() => {
      for (const [place, selector] of Object.entries(places)) {
        for (const img of Array.from(document.querySelectorAll<HTMLImageElement>(selector))) {
          if (!seen[place]!.includes(img.getAttribute("src") ?? "")) seen[place]!.push(img.getAttribute("src") ?? "");
        }
      }
    }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["src"] });
  });
  await page.goto(`${product}/albums/3`);
  await expect(page.locator(`${detail} h1`)).toHaveText("Night Transit", { timeout: 15_000 });
}
const coversShown = (page: Page, place: "hero" | "dialog") => page.evaluate((p) => (window as unknown as { __covers: Record<string, string[]> }).__covers[p]!, place);

async function openDialog(page: Page) {
  await page.locator(detail).getByRole("button", { name: "Change cover" }).click();
  await expect(page.locator(dialog)).toBeVisible();
}

test.describe("the album cover dialog", () => {
  test("with online covers off it says how to turn them on, and a file still becomes the cover", async ({ page, fake, product }) => {
    await openNightTransit(page, product, { options: { online: false }, fileAnswers: ["0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f.jpg"] });
    // "Change cover" stands between the like and "More actions".
    const actions = page.locator(`${detail} [data-zuno-part=actions] > button`);
    expect(await actions.evaluateAll((buttons) => buttons.map((b) => b.getAttribute("aria-label") ?? b.textContent?.trim()))).toEqual([
      "Play",
      "Shuffle",
      "Like Night Transit",
      "Change cover",
      "More actions",
    ]);
    await openDialog(page);
    await expect(page.locator(dialog).getByRole("heading", { level: 2 })).toHaveText("Change the cover of Night Transit");
    await expect(page.locator(`${dialog} [data-zuno-part=body]`)).toBeFocused();
    await expect(page.locator(dialog)).toContainText("Turn on online access and Album covers in Settings → Online to look for covers.");
    await expect(page.locator(dialog)).toContainText("This is the artwork from the files, or none.");
    await expect(page.locator(dialog).getByRole("button", { name: "Find covers" })).toHaveCount(0);
    await expect(page.locator(dialog).getByRole("button", { name: "Use the artwork from the files again" })).toHaveCount(0);

    await page.locator(dialog).getByRole("button", { name: "Choose an image…" }).click();
    await expect(page.locator(toasts).filter({ hasText: "Cover changed." })).toBeVisible();
    await expect(page.locator(dialog)).toHaveCount(0);
    await expect.poll(() => coversShown(page, "hero")).toContainEqual(expect.stringContaining("zuno://localhost/cover/0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f.jpg"));
    expect(await fake.argsOf("cover_choose_file")).toEqual([{ albumId: 3 }]);
    expect(await fake.argsOf("cover_online_find")).toEqual([]);

    // Read afresh at each opening: the file's cover, and the revert it now offers.
    const reads = (await fake.argsOf("cover_options")).length;
    await openDialog(page);
    await expect(page.locator(dialog)).toContainText("You chose this cover from an image file.");
    expect((await fake.argsOf("cover_options")).length).toBe(reads + 1);
    await page.locator(dialog).getByRole("button", { name: "Use the artwork from the files again" }).click();
    await expect(page.locator(toasts).filter({ hasText: "Back to the artwork from the files." })).toBeVisible();
    await expect(page.locator(dialog)).toHaveCount(0);
    expect(await fake.argsOf("cover_revert")).toEqual([{ albumId: 3 }]);
  });

  test("without a known release it says where to find one, and asks the archive nothing", async ({ page, fake, product }) => {
    await openNightTransit(page, product, { options: { hasRelease: false } });
    await openDialog(page);
    await expect(page.locator(dialog)).toContainText("Zuno does not know which MusicBrainz release this album is yet.");
    await expect(page.locator(dialog).getByRole("button", { name: "Find covers" })).toHaveCount(0);
    expect(await fake.argsOf("cover_online_find")).toEqual([]);
  });

  test("a search shows its pictures; one gone meanwhile leaves the list, one used becomes the hero's cover", async ({ page, fake, product }) => {
    await openNightTransit(page, product, { goneImages: ["102"] });
    await openDialog(page);
    await expect(page.locator(dialog)).toContainText("coverartarchive.org");
    await fake.hold("cover_online_find");
    const find = page.locator(dialog).getByRole("button", { name: "Find covers" });
    await find.click();
    await expect(page.locator(`${dialog} [data-zuno-part=state]`)).toHaveText("Searching…");
    // While the search runs the other actions are held off: a press sends nothing.
    const choose = page.locator(dialog).getByRole("button", { name: "Choose an image…" });
    await expect(choose).toHaveAttribute("aria-disabled", "true");
    await choose.click({ force: true });
    await fake.release("cover_online_find");
    await expect(page.locator(`${dialog} [data-zuno-part=state]`)).toHaveText("3 pictures found.");
    expect(await fake.argsOf("cover_choose_file")).toEqual([]);

    const pictures = page.locator(dialog).getByRole("list", { name: "Pictures from the Cover Art Archive" }).getByRole("listitem");
    await expect(pictures).toHaveCount(3);
    await expect(pictures.nth(1).locator("[data-zuno-part=badge]")).toHaveText(["Back", "Disc"]);
    await expect(pictures.nth(2).locator("[data-zuno-part=badge]")).toHaveText(["unlabelled"]);
    await expect(pictures.nth(1).getByRole("img", { name: "Picture 2 of 3: Back, Disc" })).toBeVisible();
    // Previews come from the program's own cover address, by hash.
    expect(await coversShown(page, "dialog")).toEqual(expect.arrayContaining(threePictures.map((p) => expect.stringMatching(new RegExp(`^zuno://localhost/cover/${p.preview}\\?s=\\d+$`)))));
    const useBack = pictures.nth(1).getByRole("button", { name: "Use this cover: Back, Disc, picture 2 of 3" });
    await useBack.click();
    await expect(page.locator(toasts).filter({ hasText: "That picture is no longer available." })).toHaveAttribute("data-variant", "warning");
    await expect(pictures).toHaveCount(2);
    await expect(page.locator(`${dialog} [data-zuno-part=state]`)).toHaveText("2 pictures found.");
    await expect(pictures.nth(1).getByRole("button")).toHaveAccessibleName("Use this cover: unlabelled, picture 2 of 2");

    await pictures.nth(0).getByRole("button", { name: "Use this cover: Front, picture 1 of 2" }).click();
    await expect(page.locator(toasts).filter({ hasText: "Cover changed." })).toBeVisible();
    await expect(page.locator(dialog)).toHaveCount(0);
    expect(await fake.argsOf("cover_online_apply")).toEqual([
      { albumId: 3, imageId: "102" },
      { albumId: 3, imageId: "101" },
    ]);
    const applied = `${"101".padStart(32, "a")}.jpg`;
    await expect.poll(() => coversShown(page, "hero")).toContainEqual(expect.stringContaining(`zuno://localhost/cover/${applied}`));

    // Reopened, the dialog has forgotten the search and knows where the cover came from.
    await openDialog(page);
    await expect(page.locator(dialog)).toContainText("You chose this cover from the Cover Art Archive.");
    await expect(page.locator(`${dialog} [data-zuno-part=candidates]`)).toHaveCount(0);
    await expect(page.locator(`${dialog} [data-zuno-part=state]`)).toHaveText("");
  });

  test("a search that fails, and one that finds nothing, say so", async ({ page, fake, product }) => {
    await openNightTransit(page, product, { find: { lookup: "noPictures", candidates: [] } });
    await openDialog(page);
    await page.locator(dialog).getByRole("button", { name: "Find covers" }).click();
    await expect(page.locator(`${dialog} [data-zuno-part=state]`)).toHaveText("The Cover Art Archive has no pictures for this album.");
    await fake.reject("cover_online_find", { code: "SOMETHING_UNLISTED", message: "the archive answered nonsense", severity: "warning" });
    await page.locator(dialog).getByRole("button", { name: "Find covers" }).click();
    await expect(page.locator(toasts).filter({ hasText: "Couldn't look for covers." })).toBeVisible();
    await fake.reject("cover_online_find", { code: "ONLINE_OFFLINE", message: "no network", severity: "warning" });
    await page.locator(dialog).getByRole("button", { name: "Find covers" }).click();
    // An online failure reads its own text.
    await expect(page.locator(toasts).filter({ hasText: "Couldn't reach the service. Check your internet connection." })).toBeVisible();
  });

  test("a cancelled picker changes nothing and says nothing; an unreadable image shows its own text", async ({ page, fake, product }) => {
    await openNightTransit(page, product, {
      fileAnswers: [null, { error: { code: "ERROR_DECODE_COVER_IMAGE", message: "not an image", severity: "warning" } }],
    });
    await openDialog(page);
    const choose = page.locator(dialog).getByRole("button", { name: "Choose an image…" });
    await choose.click();
    await expect.poll(async () => (await fake.argsOf("cover_choose_file")).length).toBe(1);
    await expect(choose).not.toHaveAttribute("aria-disabled", "true");
    await expect(page.locator(dialog)).toBeVisible();
    await expect(page.locator(toasts)).toHaveCount(0);

    await choose.click();
    await expect(page.locator(toasts).filter({ hasText: "Couldn't read the cover image of this file." })).toBeVisible();
    await expect(page.locator(dialog)).toBeVisible();
    await expect(page.locator(dialog)).toContainText("This is the artwork from the files, or none.");
  });

  test("the options that cannot be read offer to try again", async ({ page, fake, product }) => {
    await openNightTransit(page, product, {});
    await fake.reject("cover_options", { code: "DB_COVERS_READ_FAILED", message: "the covers could not be read", severity: "warning" });
    await openDialog(page);
    await expect(page.locator(dialog)).toContainText("Couldn't read the state of this album's cover.", { timeout: 15_000 });
    // The cover the page knows stays shown meanwhile.
    await expect(page.locator(dialog).getByRole("img", { name: "The cover of Night Transit now" })).toBeVisible();
    expect(await coversShown(page, "dialog")).toContainEqual(expect.stringContaining(filesCover));
    await fake.restore("cover_options");
    await page.locator(dialog).getByRole("button", { name: "Try again" }).click();
    await expect(page.locator(dialog).getByRole("button", { name: "Find covers" })).toBeVisible();
  });
});
