// Which picture lies behind the now-playing view, and how it is filtered.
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

/** The picture's style under the CSS filter: scaled to 125 % so that the blurred edges stay
 * outside the view, blurred and saturated as set, faded to the set opacity. */
export function backgroundPictureStyle({ blur, saturation, opacity }: Pick<BackgroundFields, "blur" | "saturation" | "opacity">) {
  return { transform: "scale(1.25)", filter: `blur(${blur}px) saturate(${saturation}%)`, opacity: opacity / 100 };
}
