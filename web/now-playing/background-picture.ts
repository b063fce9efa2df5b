// Which picture lies behind the now-playing view.
import { coverUrl, zunoSchemeUrl } from "../ui/cover-url";
import type { BackgroundFields } from "./background-store";

/** The picture's address: the cover at 512 for `cover`, the imported picture for `custom`; empty
 * for `none` or when the hash or id is missing. */
export function backgroundPictureUrl(background: Pick<BackgroundFields, "type" | "customImageId">, coverHash: string | null | undefined): string {
  switch (background.type) {
    case "cover":
      return coverUrl(coverHash, 512);
    case "custom":
      return zunoSchemeUrl("background", background.customImageId);
    default:
      return "";
  }
}
