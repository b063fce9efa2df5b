// The library health screen's rules as plain values: which tab a search opens, each tab's badge
// count, the title of an unreadable file, a duplicate group's key and how many of its copies are
// not listed.

/** The tabs, in their order. */
export const drawnHealthTabs = ["missing", "duplicates", "unreadable", "incomplete", "matches", "folders"] as const;
export type DrawnHealthTab = (typeof drawnHealthTabs)[number];

/** The tab a search opens: a tab that is not known opens Missing. */
export function openedTab(tab: string): DrawnHealthTab {
  return (drawnHealthTabs as readonly string[]).includes(tab) ? (tab as DrawnHealthTab) : "missing";
}

interface Totals {
  missing: { total: number };
  duplicates: { total: number };
  issues: { total: number };
  incomplete: { total: number };
}

/**
 * The warning badge of a tab: its count when above 0 (Matches counts the matches waiting for
 * review, from the match status, none while it is unknown); Folders never has one.
 */
export function tabBadge(tab: DrawnHealthTab, report: Totals, pendingMatches: number | undefined): number | null {
  const counts: Record<DrawnHealthTab, number> = {
    missing: report.missing.total,
    duplicates: report.duplicates.total,
    unreadable: report.issues.total,
    incomplete: report.incomplete.total,
    matches: pendingMatches ?? 0,
    folders: 0,
  };
  const count = counts[tab];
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
