// The palette's music sections share one search preview: asked 200 ms after the text stops
// changing (no wait survives a newer pass), at least 2 code points long, through the query cache
// so songs, albums and artists make one request.
import type { QueryClient } from "@tanstack/react-query";

import { uiLog } from "../ipc/ui-log";
import type { PaletteAnswer, PaletteItem } from "./palette-providers";
import { searchPreviewOptions, type SearchPreview } from "../search/search-preview";

export const previewWaitMs = 200;
export const previewMinLength = 2;

/** Resolves after `ms`, or early with false when the signal aborts. */
function pause(ms: number, signal: AbortSignal): Promise<boolean> {
  return new Promise((resolve) => {
    if (signal.aborted) {
      resolve(false);
      return;
    }
    const timer = setTimeout(() => {
      signal.removeEventListener("abort", stop);
      resolve(true);
    }, ms);
    const stop = () => {
      clearTimeout(timer);
      resolve(false);
    };
    signal.addEventListener("abort", stop, { once: true });
  });
}

async function palettePreview(client: QueryClient, query: string, signal: AbortSignal): Promise<SearchPreview | undefined> {
  if (!(await pause(previewWaitMs, signal))) return undefined;
  try {
    // The palette shows a failed preview as empty sections and logs it, without a toast.
    return await client.fetchQuery({ ...searchPreviewOptions(query), retry: false, meta: { suppressErrorToast: true } });
  } catch (error) {
    if (!signal.aborted) uiLog.warn("The palette's search preview failed:", error);
    return undefined;
  }
}

/** A music section's answer: nothing at once for a query under 2 code points, else the items
 * `toItems` makes of the preview once it is there (none when aborted or failed). */
export function previewAnswer(client: QueryClient, query: string, signal: AbortSignal, toItems: (preview: SearchPreview) => PaletteItem[]): PaletteAnswer {
  if (Array.from(query).length < previewMinLength) return [];
  return palettePreview(client, query, signal).then((preview) => (preview ? toItems(preview) : []));
}
