import { describe, expect, it } from "vitest";

import { textTemplate } from "./text-template";

describe("textTemplate", () => {
  it.each([
    { lookup: (m: Record<"title", string>) => `Play ${m.title}`, values: { title: "Glass Field" }, text: "Play Glass Field" },
    { lookup: (m: Record<"title", string>) => `«${m.title}» — ${m.title}`, values: { title: "A" }, text: "«A» — A" },
    { lookup: () => "No value", values: { title: "ignored" }, text: "No value" },
    // A value that looks like a mark, or holds the lookup's own syntax, is copied as it stands.
    { lookup: (m: Record<"title", string>) => `[${m.title}]`, values: { title: "\u00000\u0000 {{x}} $1" }, text: "[\u00000\u0000 {{x}} $1]" },
  ])("$text", ({ lookup, values, text }) => {
    expect(textTemplate(["title"], lookup)(values)).toBe(text);
  });

  it("fills several values in the order the text has them", () => {
    const row = textTemplate(["position", "title", "artist"] as const, (m) => `${m.artist}: ${m.title} (${m.position})`);
    expect(row({ position: "07", title: "Glass Field", artist: "Mira" })).toBe("Mira: Glass Field (07)");
  });
});
