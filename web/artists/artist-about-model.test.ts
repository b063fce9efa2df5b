import { describe, expect, it } from "vitest";

import { translate } from "../i18n/translate";
import { aboutView, bioCredit, bioParagraphs, bioStartsFolded, photoCredit, shownMatchedName, type AboutInputs } from "./artist-about-model";
import type { ArtistInfoDto } from "../ipc/generated/wire-types";

const en = (key: string, values?: Record<string, unknown>) => translate(`screens.artist_detail.about.${key}`, values, "en");
const pt = (key: string, values?: Record<string, unknown>) => translate(`screens.artist_detail.about.${key}`, values, "pt-BR");

const bio = { text: "Mira Solen is a singer.", lang: "en", title: "Mira Solen" };
const photo = { hash: "4f0c2a9d1e7b3c5a8d6e0f1a2b3c4d5e.jpg", file: "Mira.jpg", credit: "Ana Lima", license: "CC BY 4.0" };
const info = (over: Partial<ArtistInfoDto>): ArtistInfoDto => ({ state: "ready", bio: null, photo: null, matchedName: null, needsFetch: false, online: true, ...over });
const inputs = (over: Partial<AboutInputs>): AboutInputs => ({ info: undefined, reading: false, readFailed: false, lookingUp: false, lookupFailed: false, ...over });

describe("what the About section shows", () => {
  it.each<[string, Partial<AboutInputs>, string]>([
    ["off: no section", { info: info({ state: "off", online: false }) }, "none"],
    ["off even after a failed lookup: no section", { info: info({ state: "off", online: false }), lookupFailed: true }, "none"],
    ["noMatch without lookups: no section", { info: info({ state: "noMatch", online: false }) }, "none"],
    ["noMatch with lookups: how to get a match", { info: info({ state: "noMatch" }) }, "noMatch"],
    ["pending: nothing", { info: info({ state: "pending", needsFetch: true }) }, "none"],
    ["pending after a failed lookup: the failure and Look up again", { info: info({ state: "pending", needsFetch: true }), lookupFailed: true }, "lookupFailed"],
    ["pending after a failed lookup once lookups are off: nothing", { info: info({ state: "pending", online: false }), lookupFailed: true }, "none"],
    ["pending with a lookup running: the placeholder", { info: info({ state: "pending", needsFetch: true }), lookingUp: true }, "placeholder"],
    ["empty with a lookup running: the placeholder", { info: info({ state: "empty" }), lookingUp: true }, "placeholder"],
    ["hidden: the note and Show it again", { info: info({ state: "hidden" }) }, "hidden"],
    ["hidden stays while a lookup runs", { info: info({ state: "hidden" }), lookingUp: true }, "hidden"],
    ["ready stays while a lookup runs", { info: info({ bio }), lookingUp: true }, "ready"],
    ["nothing read yet: the placeholder", { reading: true }, "placeholder"],
    ["the first read failed: the note and Try again", { readFailed: true }, "readFailed"],
    ["the read is tried again after failing: the placeholder", { readFailed: true, reading: true }, "placeholder"],
  ])("%s", (_why, given, kind) => {
    expect(aboutView(inputs(given)).kind).toBe(kind);
  });

  it.each<[string, boolean, boolean]>([
    ["empty with lookups offers Look up again", true, true],
    ["empty without lookups does not", false, false],
  ])("%s", (_why, online, lookUpAgain) => {
    expect(aboutView(inputs({ info: info({ state: "empty", online }) }))).toEqual({ kind: "empty", lookUpAgain });
  });

  it.each<[string, Partial<ArtistInfoDto>, string[]]>([
    ["a bio only: its credit", { bio }, ["Text: “Mira Solen”, English Wikipedia, CC BY-SA 4.0"]],
    ["a photo only: its credit with the author", { photo }, ["Picture: Ana Lima, CC BY 4.0, via Wikimedia Commons"]],
    ["a photo without a credit", { photo: { ...photo, credit: null } }, ["Picture: CC BY 4.0, via Wikimedia Commons"]],
    ["a photo whose credit is blank", { photo: { ...photo, credit: "  " } }, ["Picture: CC BY 4.0, via Wikimedia Commons"]],
    ["both, the bio's first", { bio, photo }, ["Text: “Mira Solen”, English Wikipedia, CC BY-SA 4.0", "Picture: Ana Lima, CC BY 4.0, via Wikimedia Commons"]],
  ])("ready with %s", (_why, over, credits) => {
    const view = aboutView(inputs({ info: info(over) }));
    expect(view.kind).toBe("ready");
    const ready = view.kind === "ready" ? view.info : info({});
    expect([ready.bio && bioCredit(ready.bio, en), ready.photo && photoCredit(ready.photo, en)].filter(Boolean)).toEqual(credits);
  });

  it("names the bio's own language in the credit, in the interface's words", () => {
    const portuguese = { ...bio, lang: "pt" };
    expect(bioCredit(portuguese, en)).toBe("Text: “Mira Solen”, Portuguese Wikipedia, CC BY-SA 4.0");
    expect(bioCredit(bio, pt)).toBe("Texto: “Mira Solen”, Wikipédia em inglês, CC BY-SA 4.0");
    expect(bioCredit(portuguese, pt)).toBe("Texto: “Mira Solen”, Wikipédia em português, CC BY-SA 4.0");
  });
});

describe("the biography", () => {
  it.each<[string, string, boolean]>([
    ["700 characters is shown whole", "a".repeat(700), false],
    ["701 characters starts folded", "a".repeat(701), true],
    // An emoji is one character, though it takes two UTF-16 units.
    ["700 emoji is shown whole", "🎵".repeat(700), false],
    ["701 emoji starts folded", "🎵".repeat(701), true],
    ["surrounding blanks are not counted", `  ${"a".repeat(700)}\n\n`, false],
  ])("%s", (_why, text, folded) => {
    expect(bioStartsFolded(text)).toBe(folded);
  });

  it.each<[string, string, string[]]>([
    ["splits at two or more line breaks, trimming and dropping empty paragraphs", "a\n\n\n b \n\n", ["a", "b"]],
    ["keeps a single line break inside a paragraph", "one\ntwo\n\nthree", ["one\ntwo", "three"]],
    ["takes a blank line holding spaces, and Windows line ends", "a\r\n  \r\nb", ["a", "b"]],
    ["gives nothing for blanks only", " \n\n \n", []],
    ["keeps markup as text", "<img src=x onerror=alert(1)>\n\nb", ["<img src=x onerror=alert(1)>", "b"]],
  ])("%s", (_why, text, paragraphs) => {
    expect(bioParagraphs(text)).toEqual(paragraphs);
  });
});

describe("the matched name", () => {
  it.each<[string, string | null, string, string | null]>([
    ["hidden when it differs only by case and blanks", " Mira Solen ", "mira solen", null],
    ["shown when an accent differs", "Mira Solén", "Mira Solen", "Mira Solén"],
    ["hidden when there is none", null, "Mira Solen", null],
    ["hidden when it is blank", "  ", "Mira Solen", null],
    ["shown trimmed for a library artist with no name", " Mira ", "", "Mira"],
  ])("is %s", (_why, matched, library, shown) => {
    expect(shownMatchedName(matched, library)).toBe(shown);
  });
});
