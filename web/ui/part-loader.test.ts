import { describe, expect, it } from "vitest";

import { partLoader } from "./part-loader";

/** A fetch the test settles by hand, counting how often it was started. */
function manualFetch() {
  const settlers: { resolve: (value: string) => void; reject: (failure: Error) => void }[] = [];
  const fetchPart = () =>
    new Promise<string>((resolve, reject) => {
      settlers.push({ resolve, reject });
    });
  return { fetchPart, settlers };
}

describe("partLoader", () => {
  it("starts one fetch for every ask made while it runs, and none once the part is in", async () => {
    const { fetchPart, settlers } = manualFetch();
    const loader = partLoader(fetchPart);
    expect(loader.loaded()).toBeNull();
    const first = loader.load();
    const second = loader.load();
    expect(settlers).toHaveLength(1);
    expect(loader.loaded()).toBeNull();
    settlers[0]!.resolve("part");
    await expect(first).resolves.toBe("part");
    await expect(second).resolves.toBe("part");
    expect(loader.loaded()).toBe("part");
    await expect(loader.load()).resolves.toBe("part");
    expect(settlers).toHaveLength(1);
  });

  it("forgets a failed fetch, so the next ask fetches again", async () => {
    const { fetchPart, settlers } = manualFetch();
    const loader = partLoader(fetchPart);
    const failed = loader.load();
    settlers[0]!.reject(new Error("module missing"));
    await expect(failed).rejects.toThrow("module missing");
    expect(loader.loaded()).toBeNull();
    const retried = loader.load();
    expect(settlers).toHaveLength(2);
    settlers[1]!.resolve("part");
    await expect(retried).resolves.toBe("part");
    expect(loader.loaded()).toBe("part");
  });

  it("keeps a part whose value is falsy", async () => {
    const loader = partLoader(() => Promise.resolve(0));
    await loader.load();
    expect(loader.loaded()).toBe(0);
  });
});
