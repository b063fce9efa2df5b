// The colour pairs the theme editor checks, the issues of a theme's colours, the issues that
// concern one field, and the ratio texts (cut, not rounded, to one decimal).
import type { ContrastIssue } from "../ipc/generated/wire-types";
import { contrastRatio } from "./color";

export type ContrastPair = readonly [foreground: string, background: string, required: number];

const text = 4.5;
const control = 3;

export const contrastPairs: readonly ContrastPair[] = [
  ["foreground", "background", text],
  ["card-foreground", "card", text],
  ["popover-foreground", "popover", text],
  ["primary-foreground", "primary", text],
  ["secondary-foreground", "secondary", text],
  ["destructive-foreground", "destructive", text],
  ["muted-foreground", "muted", text],
  ["muted-foreground", "background", text],
  ["muted-foreground", "card", text],
  ["muted-foreground", "secondary", text],
  ["muted-foreground", "sidebar", text],
  ["accent-foreground", "accent", text],
  ["sidebar-foreground", "sidebar", text],
  ["sidebar-foreground", "sidebar-accent", text],
  ["player-foreground", "player", text],
  ["success", "background", control],
  ["warning", "background", control],
  ["info", "background", control],
  ["input", "background", control],
  ["ring", "background", control],
];

/** Every pair of the table under its required ratio; pairs with a colour that does not parse are
 * skipped. */
export function contrastIssues(colors: Readonly<Record<string, unknown>>): ContrastIssue[] {
  const issues: ContrastIssue[] = [];
  for (const [foreground, background, required] of contrastPairs) {
    const fg = colors[foreground];
    const bg = colors[background];
    if (typeof fg !== "string" || typeof bg !== "string") continue;
    const ratio = contrastRatio(fg, bg);
    if (ratio !== null && ratio < required) issues.push({ foreground, background, ratio, required });
  }
  return issues;
}

/** An issue as one field sees it: the other token of the pair. */
export interface FieldIssue {
  against: string;
  ratio: number;
  required: number;
}

/** Each issue listed on its foreground's field against the background, and the other way. */
export function issuesByField(issues: readonly ContrastIssue[]): Map<string, FieldIssue[]> {
  const byField = new Map<string, FieldIssue[]>();
  const add = (token: string, issue: FieldIssue) => byField.set(token, [...(byField.get(token) ?? []), issue]);
  for (const { foreground, background, ratio, required } of issues) {
    add(foreground, { against: background, ratio, required });
    add(background, { against: foreground, ratio, required });
  }
  return byField;
}

/** The issue furthest under its target: the smallest ratio over required. */
export function worstIssue<T extends { ratio: number; required: number }>(issues: readonly T[]): T | undefined {
  let worst: T | undefined;
  for (const issue of issues) {
    if (!worst || issue.ratio / issue.required < worst.ratio / worst.required) worst = issue;
  }
  return worst;
}

/** A ratio cut down to one decimal and shown with exactly one ("4.4" for 4.49). */
export function ratioText(ratio: number): string {
  // The small nudge keeps a ratio such as 4.3 (stored as 4.29999…) at 4.3.
  return (Math.floor(ratio * 10 + 1e-9) / 10).toFixed(1);
}

/** A required ratio with at most one decimal ("4.5", "3"). */
export function requiredText(required: number): string {
  return String(Math.round(required * 10) / 10);
}
