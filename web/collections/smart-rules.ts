// The smart playlist rules as the editor holds them: the field table (kind and operators of each
// field), the value shape an operator gives, each shape's default and validity, the local-day
// date arithmetic, the editing steps (change a field or operator, add and remove rules and
// groups) and the rules document built from the entries and read back from a stored one. Pure:
// the editor's component draws these and nothing here touches the page.
import type { Field, Match, Op, Preset, RuleValue, SmartRules, SortBy, SortDirection } from "../ipc/generated/wire-types";

export type FieldKind = "text" | "number" | "date" | "bool" | "id";

export interface FieldSpec {
  kind: FieldKind;
  /** The operators offered, in order; the first is the one a fresh rule starts with. */
  ops: readonly Op[];
}

const textOps: readonly Op[] = ["is", "is_not", "contains", "not_contains", "starts_with"];
const textSetOps: readonly Op[] = [...textOps, "is_set", "not_set"];
const countOps: readonly Op[] = ["is", "is_not", "gt", "gte", "lt", "lte", "between"];
const numberSetOps: readonly Op[] = [...countOps, "is_set", "not_set"];
const dateOps: readonly Op[] = ["in_last_days", "not_in_last_days", "before", "after", "between"];

export const fieldTable: Readonly<Record<Field, FieldSpec>> = {
  title: { kind: "text", ops: textOps },
  artist: { kind: "text", ops: textOps },
  album: { kind: "text", ops: textSetOps },
  album_artist: { kind: "text", ops: textSetOps },
  genre: { kind: "text", ops: textSetOps },
  path: { kind: "text", ops: textOps },
  format: { kind: "text", ops: textSetOps },
  lossless: { kind: "bool", ops: ["is"] },
  year: { kind: "number", ops: numberSetOps },
  duration: { kind: "number", ops: countOps },
  bitrate: { kind: "number", ops: numberSetOps },
  sample_rate: { kind: "number", ops: numberSetOps },
  rating: { kind: "number", ops: numberSetOps },
  play_count: { kind: "number", ops: countOps },
  skip_count: { kind: "number", ops: countOps },
  added: { kind: "date", ops: dateOps },
  last_played: { kind: "date", ops: [...dateOps, "is_set", "not_set"] },
  liked: { kind: "bool", ops: ["is"] },
  label: { kind: "id", ops: ["is", "is_not"] },
  root: { kind: "id", ops: ["is", "is_not"] },
};

/** The fields the field select offers, in order (`root` is known but not offered). */
export const offeredFields: readonly Field[] = [
  "title",
  "artist",
  "album",
  "album_artist",
  "genre",
  "year",
  "added",
  "last_played",
  "play_count",
  "skip_count",
  "rating",
  "liked",
  "label",
  "duration",
  "bitrate",
  "sample_rate",
  "format",
  "lossless",
  "path",
];

export const sortKeys: readonly SortBy[] = ["artist", "album", "title", "year", "duration", "added", "rating", "play_count", "last_played"];

export const maxRules = 50;
export const maxGroups = 10;
export const maxLimit = 100_000;
export const defaultLimit = 100;
export const textValueLimit = 200;

export type ValueShape = "none" | "days" | "range" | "date_range" | "text" | "number" | "date" | "bool" | "id";

export function valueShape(field: Field, op: Op): ValueShape {
  const kind = fieldTable[field].kind;
  if (op === "is_set" || op === "not_set") return "none";
  if (op === "in_last_days" || op === "not_in_last_days") return "days";
  if (op === "between") return kind === "date" ? "date_range" : "range";
  if (op === "before" || op === "after") return "date";
  if (kind === "text") return "text";
  if (kind === "number") return "number";
  if (kind === "bool") return "bool";
  if (kind === "id") return "id";
  return "date";
}

// ---- Local calendar days. Dates are local-time milliseconds: a day stands for its local
// midnight, a range ends at 23:59:59.999 of its last day. Calendar arithmetic goes through
// `setDate`, so a day across a change to or from summer time still starts at midnight.

export function localMidnight(at: Date | number): number {
  const day = new Date(at);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}

/** Local midnight `days` calendar days before the day of `now`. */
export function midnightDaysBefore(now: Date | number, days: number): number {
  const day = new Date(localMidnight(now));
  day.setDate(day.getDate() - days);
  return day.getTime();
}

/** 23:59:59.999 local time of the day of `at`. */
export function endOfLocalDay(at: Date | number): number {
  const day = new Date(at);
  day.setHours(23, 59, 59, 999);
  return day.getTime();
}

/** "YYYY-MM-DD" read as a local day (its midnight); NaN when it is not a real day. */
export function parseLocalDay(text: string): number {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!match) return Number.NaN;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  // `setFullYear`, not the constructor, which reads a year below 100 as 19xx.
  const date = new Date(2000, 0, 1);
  date.setFullYear(year, month - 1, day);
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return Number.NaN;
  return date.getTime();
}

/** The local day of `ms` as "YYYY-MM-DD"; empty for a value that is not a date. */
export function formatLocalDay(ms: unknown): string {
  if (typeof ms !== "number" || !Number.isFinite(ms)) return "";
  const date = new Date(ms);
  const pad = (n: number, width = 2) => String(n).padStart(width, "0");
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

// ---- Values.

/** An edited value: what the document holds, or NaN where the user typed what is not a number. */
export type EditValue = string | number | boolean | [number, number] | null;

export function defaultValue(field: Field, op: Op, now: Date | number = Date.now()): EditValue {
  switch (valueShape(field, op)) {
    case "none":
      return null;
    case "days":
      return 30;
    case "range":
      // A length is entered in minutes: its defaults are 1 and 10 minutes, not seconds.
      return field === "year" ? [1980, 1989] : field === "duration" ? [60, 600] : [1, 10];
    case "date_range":
      return [midnightDaysBefore(now, 30), endOfLocalDay(now)];
    case "text":
      return "";
    case "number":
      return field === "year" ? 2000 : field === "rating" ? 8 : field === "duration" ? 60 : 1;
    case "date":
      return localMidnight(now);
    case "bool":
      return true;
    case "id":
      return 0;
  }
}

const isFiniteNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const isPair = (value: unknown): value is [number, number] => Array.isArray(value) && value.length === 2 && value.every(isFiniteNumber);

export interface ValidityContext {
  /** The library folders that exist; a `root` rule naming another id is invalid. Unknown: any id passes. */
  rootIds?: ReadonlySet<number> | null;
}

export function isValidValue(field: Field, op: Op, value: unknown, context: ValidityContext = {}): boolean {
  switch (valueShape(field, op)) {
    case "none":
      return value === null || value === undefined;
    case "days":
    case "number":
      return isFiniteNumber(value) && value >= 0;
    case "range":
    case "date_range":
      return isPair(value) && value[0] <= value[1];
    case "text":
      return typeof value === "string" && value.trim() !== "";
    case "date":
      return isFiniteNumber(value);
    case "bool":
      return typeof value === "boolean";
    case "id":
      if (!isFiniteNumber(value) || value < 1) return false;
      return field !== "root" || !context.rootIds || context.rootIds.has(value);
  }
}

/** The number a number field's text stands for: whole seconds for a length typed in minutes, a
 * whole number otherwise; NaN for a text that is not a number. */
export function numberFromText(field: Field, text: string): number {
  const trimmed = text.trim();
  const parsed = trimmed === "" ? Number.NaN : Number(trimmed);
  if (!Number.isFinite(parsed)) return Number.NaN;
  return field === "duration" ? Math.round(parsed * 60) : Math.round(parsed);
}

/** What a number field shows for a stored value: minutes for a length. */
export function numberToText(field: Field, value: unknown): string {
  if (!isFiniteNumber(value)) return "";
  return String(field === "duration" ? value / 60 : value);
}

// ---- The entries being edited. Every rule and group carries a client id, from one counter
// shared by the page, as its key and focus target; ids never reach the core.

let lastClientId = 0;
export const nextClientId = (): number => ++lastClientId;

export interface EditRule {
  id: number;
  field: Field;
  op: Op;
  value: EditValue;
}

export interface EditGroup {
  id: number;
  match: Match;
  rules: EditRule[];
}

export type EditEntry = ({ type: "rule" } & EditRule) | ({ type: "group" } & EditGroup);

export interface EditSort {
  by: SortBy;
  dir: SortDirection;
  live: boolean;
}

export interface EditDocument {
  match: Match;
  entries: EditEntry[];
  sort: EditSort;
  limitOn: boolean;
  /** The limit field's own text, kept as typed. */
  limitText: string;
}

export function newRule(): EditRule {
  return { id: nextClientId(), field: "title", op: "is", value: "" };
}

export function emptyDocument(): SmartRules {
  return { version: 1, match: "all", rules: [], sort: { by: "artist", dir: "asc", limit: null, live: true } };
}

/** A choice of field: the same field changes nothing, another starts a fresh rule for it. */
export function withField(rule: EditRule, field: Field, now: Date | number = Date.now()): EditRule {
  if (field === rule.field) return rule;
  const op = fieldTable[field].ops[0]!;
  return { ...rule, field, op, value: defaultValue(field, op, now) };
}

/** A choice of operator: the value is kept while its shape is, else it becomes the new shape's default. */
export function withOp(rule: EditRule, op: Op, now: Date | number = Date.now()): EditRule {
  if (op === rule.op) return rule;
  const same = valueShape(rule.field, op) === valueShape(rule.field, rule.op);
  return { ...rule, op, value: same ? rule.value : defaultValue(rule.field, op, now) };
}

/** Every rule in display order, those in groups included. */
export function flatRules(entries: readonly EditEntry[]): EditRule[] {
  return entries.flatMap((entry) => (entry.type === "rule" ? [entry] : entry.rules));
}

export const ruleCount = (entries: readonly EditEntry[]) => flatRules(entries).length;
export const groupCount = (entries: readonly EditEntry[]) => entries.filter((entry) => entry.type === "group").length;
export const canAddRule = (entries: readonly EditEntry[]) => ruleCount(entries) < maxRules;
export const canAddGroup = (entries: readonly EditEntry[]) => canAddRule(entries) && groupCount(entries) < maxGroups;

/** 1-based position of a rule among all rules in display order; 0 when it is not there. */
export const rulePosition = (entries: readonly EditEntry[], ruleId: number) => flatRules(entries).findIndex((rule) => rule.id === ruleId) + 1;

export interface Added {
  entries: EditEntry[];
  /** The new rule's client id. */
  ruleId: number;
  /** The new rule's position. */
  position: number;
}

/** A new rule at the end of the top level, or of the group `groupId`; null at the limit. */
export function addRule(entries: readonly EditEntry[], groupId: number | null = null): Added | null {
  if (!canAddRule(entries)) return null;
  const rule = newRule();
  const position = ruleCount(entries) + 1;
  const next =
    groupId === null
      ? [...entries, { type: "rule" as const, ...rule }]
      : entries.map((entry) => (entry.type === "group" && entry.id === groupId ? { ...entry, rules: [...entry.rules, rule] } : entry));
  return { entries: next, ruleId: rule.id, position: rulePosition(next, rule.id) || position };
}

/** A group matching any of its one new rule; null at the limits. */
export function addGroup(entries: readonly EditEntry[]): Added | null {
  if (!canAddGroup(entries)) return null;
  const rule = newRule();
  const next: EditEntry[] = [...entries, { type: "group", id: nextClientId(), match: "any", rules: [rule] }];
  return { entries: next, ruleId: rule.id, position: rulePosition(next, rule.id) };
}

/** Without the rule `ruleId`; a group left without rules goes with it. */
export function removeRule(entries: readonly EditEntry[], ruleId: number): EditEntry[] {
  return entries.flatMap((entry): EditEntry[] => {
    if (entry.type === "rule") return entry.id === ruleId ? [] : [entry];
    const rules = entry.rules.filter((rule) => rule.id !== ruleId);
    if (rules.length === entry.rules.length) return [entry];
    return rules.length === 0 ? [] : [{ ...entry, rules }];
  });
}

/** The rule `ruleId` changed by `change`, wherever it stands. */
export function updateRule(entries: readonly EditEntry[], ruleId: number, change: (rule: EditRule) => EditRule): EditEntry[] {
  return entries.map((entry) => {
    if (entry.type === "rule") return entry.id === ruleId ? { type: "rule", ...change(entry) } : entry;
    return entry.rules.some((rule) => rule.id === ruleId) ? { ...entry, rules: entry.rules.map((rule) => (rule.id === ruleId ? change(rule) : rule)) } : entry;
  });
}

/** The direction a sort key starts with: the newest, best and most played first. */
export function sortDirFor(by: SortBy): SortDirection {
  return by === "added" || by === "rating" || by === "play_count" || by === "last_played" ? "desc" : "asc";
}

// ---- Validation.

export type Problem = { kind: "rule"; position: number } | { kind: "limit" };

/** The limit the field's text stands for: a whole number from 1 to 100,000, else null. */
export function limitFromText(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value >= 1 && value <= maxLimit ? value : null;
}

/** The first problem in display order, or null when the document can be sent. */
export function firstProblem(document: EditDocument, context: ValidityContext = {}): Problem | null {
  const rules = flatRules(document.entries);
  const bad = rules.findIndex((rule) => !isValidValue(rule.field, rule.op, rule.value, context));
  if (bad >= 0) return { kind: "rule", position: bad + 1 };
  if (document.limitOn && limitFromText(document.limitText) === null) return { kind: "limit" };
  return null;
}

// ---- The wire document.

const wireValue = (rule: EditRule) => (valueShape(rule.field, rule.op) === "none" ? null : rule.value) as RuleValue | null;

/** The document the core gets: the entries in order without client ids, groups of plain rules. */
export function toSmartRules(document: EditDocument): SmartRules {
  return {
    version: 1,
    match: document.match,
    rules: document.entries.map((entry) =>
      entry.type === "rule"
        ? { type: "rule", field: entry.field, op: entry.op, value: wireValue(entry) }
        : { type: "group", match: entry.match, rules: entry.rules.map((rule) => ({ field: rule.field, op: rule.op, value: wireValue(rule) })) },
    ),
    sort: { by: document.sort.by, dir: document.sort.dir, limit: document.limitOn ? limitFromText(document.limitText) : null, live: document.sort.live },
  };
}

type StoredRule = { field: Field; op: Op; value?: unknown };
type StoredSort = Partial<SmartRules["sort"]>;

function editRule(rule: StoredRule): EditRule {
  return { id: nextClientId(), field: rule.field, op: rule.op, value: (rule.value ?? null) as EditValue };
}

/** A stored or preset document as the editor starts from it; missing sort members are `artist`, `asc`, no limit, live. */
export function fromSmartRules(rules: SmartRules): EditDocument {
  const sort: StoredSort = rules.sort ?? {};
  const limit = typeof sort.limit === "number" ? sort.limit : null;
  return {
    match: rules.match === "any" ? "any" : "all",
    entries: (rules.rules ?? []).map((node): EditEntry => {
      if (node.type === "group") return { type: "group", id: nextClientId(), match: node.match, rules: node.rules.map(editRule) };
      return { type: "rule", ...editRule(node) };
    }),
    sort: { by: sort.by ?? "artist", dir: sort.dir ?? "asc", live: sort.live ?? true },
    limitOn: limit !== null,
    limitText: String(limit ?? defaultLimit),
  };
}

/** The text a preset's chip and the name take: its catalogue title, or the key itself. */
export const presetTitleKey = (preset: Pick<Preset, "key">) => `components.smart_playlist.presets.${preset.key}`;
