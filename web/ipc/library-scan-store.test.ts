import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";

import type { libraryApi } from "./library-api";
import { createLibraryScanStore } from "./library-scan-store";
import type { LibraryScanProgress } from "./generated/wire-types";

/** A library api whose folder dialog answers when the test says, and whose scan events the test sends. */
function stubApi() {
  let answer: (path: string | null) => void = () => {};
  let complete: (progress: LibraryScanProgress) => void = () => {};
  let progress: (progress: LibraryScanProgress) => void = () => {};
  const api = {
    selectLibraryFolder: () => new Promise<string | null>((resolve) => (answer = resolve)),
    onScanProgress: (handler: (p: LibraryScanProgress) => void) => ((progress = handler), () => {}),
    onScanComplete: (handler: (p: LibraryScanProgress) => void) => ((complete = handler), () => {}),
  } as unknown as typeof libraryApi;
  return {
    api,
    answer: (path: string | null) => answer(path),
    complete: (total: number) => complete({ phase: "saving", processed: total, total }),
    progress: (processed: number, total: number) => progress({ phase: "reading", processed, total }),
  };
}

describe("choosing the library folder", () => {
  it.each<[string, (stub: ReturnType<typeof stubApi>) => void, boolean]>([
    ["the scan's end after the answer ends the scan", (stub) => stub.complete(3), false],
    ["progress after the answer keeps it running", (stub) => stub.progress(1, 3), true],
  ])("%s", async (_why, after, scanning) => {
    const stub = stubApi();
    const store = createLibraryScanStore(stub.api, new QueryClient());
    store.getState().init();
    const chosen = store.getState().selectFolder();
    stub.answer("/home/ana/Music");
    await chosen;
    expect(store.getState().isScanning).toBe(true);
    after(stub);
    expect(store.getState().isScanning).toBe(scanning);
  });

  it("a scan that ended before the choice's answer came back is not shown as running", async () => {
    const stub = stubApi();
    const store = createLibraryScanStore(stub.api, new QueryClient());
    store.getState().init();
    const chosen = store.getState().selectFolder();
    stub.complete(12);
    stub.answer("/home/ana/Music");
    await chosen;
    expect(store.getState()).toMatchObject({ isScanning: false, isSelecting: false, scanProgress: { processed: 12, total: 12 } });
  });

  it("a cancelled choice starts nothing", async () => {
    const stub = stubApi();
    const store = createLibraryScanStore(stub.api, new QueryClient());
    store.getState().init();
    const chosen = store.getState().selectFolder();
    stub.answer(null);
    await chosen;
    expect(store.getState()).toMatchObject({ isScanning: false, isSelecting: false });
  });
});
