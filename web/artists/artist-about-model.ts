// What an artist's About section shows: the view for the stored information and the page's own
// state (reading, a lookup running, the last lookup failed), the biography's paragraphs and the
// rule that folds a long one, the credit lines and whether the matched name is worth showing.
// Everything here comes from the encyclopedia and the picture library: it stays plain text.
import type { Translate } from "../i18n/translate";
import type { ArtistBioDto, ArtistInfoDto, ArtistPhotoDto } from "../ipc/generated/wire-types";

/** A biography longer than this many characters (code points) starts folded. */
export const bioFoldLimit = 700;

export interface AboutInputs {
  /** The stored information, once read. */
  info: ArtistInfoDto | undefined;
  /** The first read is under way (a later refetch keeps what was read). */
  reading: boolean;
  /** The read failed and nothing was read. */
  readFailed: boolean;
  /** A lookup of this artist is under way. */
  lookingUp: boolean;
  /** The last lookup of this artist, while the page is open, failed. */
  lookupFailed: boolean;
}

export type AboutView =
  | { kind: "none" }
  | { kind: "placeholder" }
  | { kind: "readFailed" }
  | { kind: "lookupFailed" }
  | { kind: "noMatch" }
  | { kind: "hidden" }
  | { kind: "empty"; lookUpAgain: boolean }
  | { kind: "ready"; info: ArtistInfoDto };

/** Which of the section's states shows, or none at all. */
export function aboutView({ info, reading, readFailed, lookingUp, lookupFailed }: AboutInputs): AboutView {
  if (info === undefined) {
    if (readFailed && !reading) return { kind: "readFailed" };
    return { kind: "placeholder" };
  }
  if (lookingUp && info.state !== "ready" && info.state !== "hidden") return { kind: "placeholder" };
  switch (info.state) {
    case "off":
      return { kind: "none" };
    case "pending":
      return lookupFailed && info.online ? { kind: "lookupFailed" } : { kind: "none" };
    case "noMatch":
      return info.online ? { kind: "noMatch" } : { kind: "none" };
    case "hidden":
      return { kind: "hidden" };
    case "empty":
      return { kind: "empty", lookUpAgain: info.online };
    case "ready":
      return { kind: "ready", info };
  }
}

/** The biography's paragraphs: split at two or more line breaks (blank lines may hold spaces),
 * each trimmed, empty ones dropped. */
export function bioParagraphs(text: string): string[] {
  return text
    .split(/\r?\n(?:[^\S\r\n]*\r?\n)+/)
    .map((paragraph) => paragraph.trim())
    .filter((paragraph) => paragraph !== "");
}

/** Whether the biography starts folded: more than 700 characters, an emoji counting as one. */
export function bioStartsFolded(text: string): boolean {
  return Array.from(text.trim()).length > bioFoldLimit;
}

/** "Text: “title”, English Wikipedia, …": the language word follows the text's own language. */
export function bioCredit(bio: ArtistBioDto, t: Translate): string {
  return t("bio_credit", { title: bio.title, language: t(bio.lang === "pt" ? "language_pt" : "language_en") });
}

/** The picture's credit, with its author when one is known. */
export function photoCredit(photo: ArtistPhotoDto, t: Translate): string {
  const credit = photo.credit?.trim();
  return credit ? t("photo_credit", { credit, license: photo.license }) : t("photo_credit_unknown", { license: photo.license });
}

const folded = (name: string) => name.trim().toLowerCase();

/** The MusicBrainz name when it differs from the library's beyond case and surrounding blanks. */
export function shownMatchedName(matchedName: string | null | undefined, libraryName: string): string | null {
  if (!matchedName || folded(matchedName) === "") return null;
  return folded(matchedName) === folded(libraryName) ? null : matchedName.trim();
}
