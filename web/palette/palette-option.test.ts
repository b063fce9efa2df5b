import { createElement } from "react";
import { describe, expect, it } from "vitest";

import { sameShownItem } from "./palette-option";
import type { PaletteItem } from "./palette-providers";

function Icon(props: { className?: string }) {
  return createElement("svg", props);
}
function OtherIcon(props: { className?: string }) {
  return createElement("svg", props);
}

const item: PaletteItem = { id: "track:1", label: "Glass", description: "Artist", binding: "Ctrl+G", icon: createElement(Icon, { className: "a" }), run: () => {} };

describe("whether an option is drawn again", () => {
  it.each<[string, Partial<PaletteItem>, boolean]>([
    ["a new item with the same texts, icon and a new run", { icon: createElement(Icon, { className: "a" }), run: () => {} }, true],
    ["another id", { id: "track:2" }, false],
    ["another label", { label: "Glas" }, false],
    ["another description", { description: "Other" }, false],
    ["no description", { description: undefined }, false],
    ["another binding", { binding: "Ctrl+H" }, false],
    ["an icon of another type", { icon: createElement(OtherIcon, { className: "a" }) }, false],
    ["an icon with other props", { icon: createElement(Icon, { className: "b" }) }, false],
    ["no icon", { icon: undefined }, false],
  ])("%s", (_why, change, same) => {
    expect(sameShownItem(item, { ...item, ...change })).toBe(same);
  });
});
