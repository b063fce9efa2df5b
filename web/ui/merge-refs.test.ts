import { createRef } from "react";
import { describe, expect, it, vi } from "vitest";

import { mergeRefs } from "./merge-refs";

describe("mergeRefs", () => {
  it("hands the element to a callback ref and an object ref, and null to both when it goes", () => {
    const callback = vi.fn();
    const object = createRef<string>();
    const merged = mergeRefs<string>(callback, object, undefined);
    merged("row");
    expect([callback.mock.calls, object.current]).toEqual([[["row"]], "row"]);
    merged(null);
    expect([callback.mock.lastCall, object.current]).toEqual([[null], null]);
  });
});
