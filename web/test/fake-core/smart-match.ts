// Smart playlist rules for the fake core: the check the core makes of a rules document (known
// fields and operators, a value of the right shape in whole numbers, groups of plain rules, a limit
// from 1 to 100,000), answered with SMART_RULES_INVALID, and the matching of the generated library
// by the rules, sorted and cut as the document says. The track values the rows do not carry are
// made from the track's index: plays n mod 7, skips n mod 3, last played (when played) an hour per
// index after 2024, 44,100 Hz, every track in library folder 1 at "Artist xx/Album yyy/Track n.flac".
import { commandError } from "./command-error";
import type { FakeState } from "./records";
import { generatedTrackRow } from "./track-library";
import type { Rule, SmartRules } from "../../ipc/generated/wire-types";

type Kind = "text" | "text_set" | "bool" | "number_set" | "count" | "date" | "date_set" | "id";

const kinds: Record<string, Kind> = {
  title: "text",
  artist: "text",
  path: "text",
  album: "text_set",
  album_artist: "text_set",
  genre: "text_set",
  format: "text_set",
  lossless: "bool",
  liked: "bool",
  year: "number_set",
  bitrate: "number_set",
  sample_rate: "number_set",
  rating: "number_set",
  duration: "count",
  play_count: "count",
  skip_count: "count",
  added: "date",
  last_played: "date_set",
  label: "id",
  root: "id",
};

const opsOf: Record<Kind, string[]> = {
  text: ["is", "is_not", "contains", "not_contains", "starts_with"],
  text_set: ["is", "is_not", "contains", "not_contains", "starts_with", "is_set", "not_set"],
  bool: ["is"],
  count: ["is", "is_not", "gt", "gte", "lt", "lte", "between"],
  number_set: ["is", "is_not", "gt", "gte", "lt", "lte", "between", "is_set", "not_set"],
  date: ["in_last_days", "not_in_last_days", "before", "after", "between"],
  date_set: ["in_last_days", "not_in_last_days", "before", "after", "between", "is_set", "not_set"],
  id: ["is", "is_not"],
};

const sortKeys = ["artist", "album", "title", "year", "duration", "added", "rating", "play_count", "last_played"];
const limitMost = 100_000;

const refuse = (message: string) => commandError("SMART_RULES_INVALID", message, "warning");
const whole = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value);
const wholePair = (value: unknown): value is [number, number] => Array.isArray(value) && value.length === 2 && value.every(whole);

function checkRule(rule: unknown): Rule {
  if (typeof rule !== "object" || rule === null) throw refuse("the value does not fit the field and operator");
  const { field, op, value } = rule as { field: string; op: string; value?: unknown };
  const kind = kinds[field];
  if (kind === undefined || !opsOf[kind].includes(op)) throw refuse("the operator does not apply to this field");
  const text = kind === "text" || kind === "text_set";
  const date = kind === "date" || kind === "date_set";
  let fits: boolean;
  if (op === "is_set" || op === "not_set") fits = value === null || value === undefined;
  else if (op === "between") fits = wholePair(value);
  else if (op === "in_last_days" || op === "not_in_last_days") fits = whole(value) && value >= 0;
  else if (text) fits = typeof value === "string";
  else if (kind === "bool") fits = typeof value === "boolean";
  else fits = whole(value) && (date || value >= 0);
  if (!fits) throw refuse("the value does not fit the field and operator");
  return { field, op, value } as Rule;
}

/** The document as the core accepts it, or SMART_RULES_INVALID. */
export function checkSmartRules(rules: unknown): SmartRules {
  const doc = rules as SmartRules;
  if (typeof doc !== "object" || doc === null || doc.version !== 1 || (doc.match !== "all" && doc.match !== "any") || !Array.isArray(doc.rules)) {
    throw refuse("the value does not fit the field and operator");
  }
  for (const node of doc.rules as unknown[]) {
    const entry = node as { type?: string; match?: string; rules?: unknown[] };
    if (entry.type === "group") {
      if ((entry.match !== "all" && entry.match !== "any") || !Array.isArray(entry.rules)) throw refuse("the value does not fit the field and operator");
      for (const inner of entry.rules) {
        if (typeof inner === "object" && inner !== null && "type" in inner) throw refuse("the value does not fit the field and operator");
        checkRule(inner);
      }
    } else if (entry.type === "rule") {
      checkRule(entry);
    } else {
      throw refuse("the value does not fit the field and operator");
    }
  }
  const sort = doc.sort;
  if (typeof sort !== "object" || sort === null || !sortKeys.includes(sort.by) || (sort.dir !== "asc" && sort.dir !== "desc") || typeof sort.live !== "boolean") {
    throw refuse("the value does not fit the field and operator");
  }
  if (sort.limit !== null && (!whole(sort.limit) || sort.limit < 1 || sort.limit > limitMost)) throw refuse(`the limit must be between 1 and ${limitMost}`);
  return doc;
}

const epoch = Date.UTC(2024, 0, 1);
const dayMs = 86_400_000;

/** What a rule compares for track `id`: a text, a number, a boolean, a date or null (not set). */
function trackValue(s: FakeState, id: number, field: string): string | number | boolean | null {
  const row = generatedTrackRow(s.trackLibrary, id);
  const plays = id % 7;
  switch (field) {
    case "title":
      return row.title;
    case "artist":
      return row.artist;
    case "album":
      return row.album;
    case "album_artist":
      return row.albumArtist;
    case "genre":
      return row.genre;
    case "format":
      return row.codec;
    case "path":
      return `${row.artist}/${row.album}/${row.title}.${row.codec}`;
    case "lossless":
      return row.lossless;
    case "liked":
      return row.liked;
    case "year":
      return row.year;
    case "duration":
      return Math.round(row.durationMs / 1000);
    case "bitrate":
      return row.lossless ? 900 : 320;
    case "sample_rate":
      return 44_100;
    case "rating":
      return row.rating ?? 0;
    case "play_count":
      return plays;
    case "skip_count":
      return id % 3;
    case "added":
      return row.addedAt;
    case "last_played":
      return plays > 0 ? epoch + id * 3_600_000 : null;
    case "root":
      return 1;
    default:
      return null;
  }
}

function holds(s: FakeState, id: number, rule: Rule, now: number): boolean {
  if (rule.field === "label") {
    const carried = (s.labels.carriers.track[rule.value as number] ?? []).includes(id);
    return rule.op === "is" ? carried : !carried;
  }
  const actual = trackValue(s, id, rule.field);
  const value = rule.value;
  switch (rule.op) {
    case "is_set":
      return actual !== null && actual !== "";
    case "not_set":
      return actual === null || actual === "";
    case "in_last_days":
      return typeof actual === "number" && actual >= now - (value as number) * dayMs;
    case "not_in_last_days":
      return actual === null || (typeof actual === "number" && actual < now - (value as number) * dayMs);
    case "before":
      return typeof actual === "number" && actual < (value as number);
    case "after":
      return typeof actual === "number" && actual >= (value as number);
    case "between": {
      const [low, high] = value as [number, number];
      return typeof actual === "number" && actual >= low && actual <= high;
    }
  }
  if (typeof actual === "string" && typeof value === "string") {
    const [a, b] = [actual.toLowerCase(), value.toLowerCase()];
    if (rule.op === "is") return a === b;
    if (rule.op === "is_not") return a !== b;
    if (rule.op === "contains") return a.includes(b);
    if (rule.op === "not_contains") return !a.includes(b);
    if (rule.op === "starts_with") return a.startsWith(b);
  }
  if (rule.op === "is") return actual === value;
  if (rule.op === "is_not") return actual !== value;
  if (typeof actual !== "number") return false;
  if (rule.op === "gt") return actual > (value as number);
  if (rule.op === "gte") return actual >= (value as number);
  if (rule.op === "lt") return actual < (value as number);
  if (rule.op === "lte") return actual <= (value as number);
  return false;
}

const combine = (match: string, results: boolean[]) => (match === "all" ? results.every(Boolean) : results.some(Boolean));

/** The ids of the library that the rules choose, sorted and cut as they say. */
export function matchSmartRules(s: FakeState, rules: SmartRules, now = Date.now()): number[] {
  const ids: number[] = [];
  for (let id = 1; id <= s.trackLibrary.count; id++) {
    const results = rules.rules.map((node) =>
      node.type === "group" ? combine(node.match, node.rules.map((rule) => holds(s, id, rule, now))) : holds(s, id, node, now),
    );
    if (results.length === 0 || combine(rules.match, results)) ids.push(id);
  }
  const by = rules.sort.by === "artist" ? null : rules.sort.by === "duration" ? "duration" : rules.sort.by;
  if (by !== null) {
    const key = (id: number) => trackValue(s, id, by) ?? -1;
    ids.sort((a, b) => {
      const [x, y] = [key(a), key(b)];
      return x < y ? -1 : x > y ? 1 : a - b;
    });
  } else {
    ids.sort((a, b) => trackValue(s, a, "artist")!.toString().localeCompare(trackValue(s, b, "artist")!.toString()) || a - b);
  }
  if (rules.sort.dir === "desc") ids.reverse();
  return rules.sort.limit === null ? ids : ids.slice(0, rules.sort.limit);
}

/** The six ready-made smart playlists, as the core offers them. */
export function fakeSmartPresets(): { key: string; rules: SmartRules }[] {
  const sort = (by: SmartRules["sort"]["by"], dir: "asc" | "desc", limit: number | null = null) => ({ by, dir, limit, live: true });
  const preset = (key: string, rules: SmartRules["rules"], sorted: SmartRules["sort"]) => ({ key, rules: { version: 1, match: "all" as const, rules, sort: sorted } });
  return [
    preset("recentlyAdded", [{ type: "rule", field: "added", op: "in_last_days", value: 30 }], sort("added", "desc")),
    preset("mostPlayed", [{ type: "rule", field: "play_count", op: "gt", value: 0 }], sort("play_count", "desc", 50)),
    preset("neverPlayed", [{ type: "rule", field: "play_count", op: "is", value: 0 }], sort("artist", "asc")),
    preset("forgottenFavorites", [{ type: "rule", field: "liked", op: "is", value: true }, { type: "rule", field: "last_played", op: "not_in_last_days", value: 90 }], sort("last_played", "asc")),
    preset("topRated", [{ type: "rule", field: "rating", op: "gte", value: 8 }], sort("rating", "desc")),
    preset("lossless", [{ type: "rule", field: "lossless", op: "is", value: true }], sort("artist", "asc")),
  ];
}
