import { describe, expect, it } from "vitest";

import { isHeld } from "./idle-rules";

// An element that answers `matches` as an engine does: one that refuses the full selector throws.
const element = (answer: (selector: string) => boolean) => ({ matches: answer }) as unknown as Element;

describe("isHeld", () => {
  it.each<[string, (selector: string) => boolean, boolean]>([
    ["hover or focus within: held", (selector) => selector.includes(":has"), true],
    ["nothing matches: not held", () => false, false],
    [
      "an engine that refuses the selector is asked about :hover alone",
      (selector) => {
        if (selector !== ":hover") throw new SyntaxError("bad selector");
        return true;
      },
      true,
    ],
  ])("%s", (_name, answer, held) => {
    expect(isHeld(element(answer))).toBe(held);
  });
});
