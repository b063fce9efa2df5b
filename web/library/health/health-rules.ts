// The library health screen's rules as plain values: which tab a search opens, each tab's badge
// count, the title of an unreadable file, a duplicate group's key and how many of its copies are
// not listed.

/** The tabs drawn today: the online matches tab joins them with its panel. */
export const drawnHealthTabs = ["missing", "duplicates", "unreadable", "incomplete", "folders"] as const;
export type DrawnHealthTab = (typeof drawnHealthTabs)[number];

/** The tab a search opens: a tab that is not drawn (or not known) opens Missing. */
export function openedTab(tab: string): DrawnHealthTab {
  return (drawnHealthTabs as readonly string[]).includes(tab) ? (tab as DrawnHealthTab) : "missing";
}

interface Totals {
  missing: { total: number };
  duplicates: { total: number };
  issues: { total: number };
  incomplete: { total: number };
}

/** The warning badge of a tab: its count when above 0; Folders never has one. */
export function tabBadge(tab: DrawnHealthTab, report: Totals): number | null {
  const count = tab === "missing" ? report.missing.total : tab === "duplicates" ? report.duplicates.total : tab === "unreadable" ? report.issues.total : tab === "incomplete" ? report.incomplete.total : 0;
  return count > 0 ? count : null;
}

/** The file name of a path: its last segment split at "/" or "\", or the whole path when that is empty. */
export function fileNameOf(path: string): string {
  const segments = path.split(/[/\\]/);
  const last = segments[segments.length - 1] ?? "";
  return last === "" ? path : last;
}

/** A duplicate group's key: its listed members' ids joined by "-". */
export function groupKey(members: readonly { id: number }[]): string {
  return members.map((member) => member.id).join("-");
}

/** How many copies of a group are not listed. */
export function unlistedCopies(group: { total: number; members: readonly unknown[] }): number {
  return Math.max(0, group.total - group.members.length);
}

/** A title, or the fallback when empty, followed by " · " and the artist when there is one. */
export function titleWithArtist(title: string, artist: string, fallback: string): string {
  const shown = title.trim() === "" ? fallback : title;
  return artist.trim() === "" ? shown : `${shown} · ${artist}`;
}
