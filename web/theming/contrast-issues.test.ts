import { describe, expect, it } from "vitest";

import { contrastIssues, contrastPairs, issuesByField, ratioText, requiredText, worstIssue } from "./contrast-issues";

const surfaces = ["background", "card", "popover", "primary", "secondary", "destructive", "muted", "accent", "sidebar", "sidebar-accent", "player"];
/** Black surfaces under white text and controls: every pair passes. */
const readable = (): Record<string, string> => {
  const colors: Record<string, string> = {};
  for (const [fg, bg] of contrastPairs) {
    colors[fg] = "#ffffff";
    colors[bg] = "#000000";
  }
  for (const token of surfaces) colors[token] = "#000000";
  return colors;
};

describe("contrastIssues", () => {
  it("checks the 20 pairs, 15 text pairs at 4.5 then 5 control pairs at 3", () => {
    expect(contrastPairs).toHaveLength(20);
    expect(contrastPairs.map(([, , required]) => required)).toEqual([...Array(15).fill(4.5), ...Array(5).fill(3)]);
    expect(contrastIssues(readable())).toEqual([]);
  });

  it("finds a light muted-foreground on muted once, listed on both fields against the other", () => {
    const colors = { ...readable(), muted: "#aaaaaa", "muted-foreground": "#dddddd" };
    const issues = contrastIssues(colors);
    expect(issues).toHaveLength(1);
    expect(issues[0]).toMatchObject({ foreground: "muted-foreground", background: "muted", required: 4.5 });
    expect(issues[0]!.ratio).toBeCloseTo(1.71, 2);
    const byField = issuesByField(issues);
    expect(byField.get("muted-foreground")).toEqual([{ against: "muted", ratio: issues[0]!.ratio, required: 4.5 }]);
    expect(byField.get("muted")).toEqual([{ against: "muted-foreground", ratio: issues[0]!.ratio, required: 4.5 }]);
    expect([...byField.keys()].sort()).toEqual(["muted", "muted-foreground"]);
  });

  it.each<[string, Record<string, string>, string[]]>([
    ["a control colour under 3", { ring: "#333333" }, ["ring/background"]],
    ["a colour that does not parse skips its pairs", { foreground: "#12345", background: "nope" }, []],
    ["one background under several foregrounds", { sidebar: "#ffffff" }, ["muted-foreground/sidebar", "sidebar-foreground/sidebar"]],
    ["a see-through foreground is laid over its background", { foreground: "#ffffff20" }, ["foreground/background"]],
  ])("%s", (_, change, pairs) => {
    expect(contrastIssues({ ...readable(), ...change }).map((issue) => `${issue.foreground}/${issue.background}`)).toEqual(pairs);
  });
});

describe("the ratio texts", () => {
  it.each<[number, string]>([
    [4.49, "4.4"],
    [4.3, "4.3"],
    [1, "1.0"],
    [2.999, "2.9"],
    [20.96, "20.9"],
  ])("a ratio of %d reads %s", (ratio, text) => {
    expect(ratioText(ratio)).toBe(text);
  });

  it.each<[number, string]>([
    [4.5, "4.5"],
    [3, "3"],
  ])("a required %d reads %s", (required, text) => {
    expect(requiredText(required)).toBe(text);
  });
});

describe("worstIssue", () => {
  it("takes the smallest ratio over required, not the smallest ratio", () => {
    const textIssue = { against: "muted", ratio: 3.2, required: 4.5 }; // 0.71
    const controlIssue = { against: "background", ratio: 2.9, required: 3 }; // 0.97
    const worse = { against: "card", ratio: 2.5, required: 4.5 }; // 0.56
    expect(worstIssue([controlIssue, textIssue])).toBe(textIssue);
    expect(worstIssue([controlIssue, textIssue, worse])).toBe(worse);
    expect(worstIssue([])).toBeUndefined();
  });
});
