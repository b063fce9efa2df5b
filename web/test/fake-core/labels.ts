// The user's labels for the fake core: the list in creation order and which tracks and albums
// carry each label. The label commands answer from it as the core does, with its refusals
// (a name taken in any letter case, the limit of 100, an unknown label, bad arguments).
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

type Target = "track" | "album";

export interface FakeLabel {
  id: number;
  name: string;
  color: string;
}

export interface FakeLabels {
  list: FakeLabel[];
  nextId: number;
  /** The item ids carrying each label, by target and label id. */
  carriers: Record<Target, Record<number, number[]>>;
}

export function emptyLabels(): FakeLabels {
  return { list: [], nextId: 1, carriers: { track: {}, album: {} } };
}

export const fakeLabelColors = ["gray", "red", "orange", "amber", "green", "teal", "blue", "violet", "pink"];
const labelLimit = 100;
const idLimit = 50_000;

/** Adds a label carried by `trackIds`, as a scene sets one up; gives its id. */
export function addFakeLabel(labels: FakeLabels, name: string, color: string, trackIds: readonly number[] = []): number {
  const id = labels.nextId++;
  labels.list.push({ id, name, color });
  labels.carriers.track[id] = [...trackIds];
  return id;
}

function toDto(labels: FakeLabels, label: FakeLabel) {
  return {
    id: label.id,
    name: label.name,
    color: label.color,
    trackCount: labels.carriers.track[label.id]?.length ?? 0,
    albumCount: labels.carriers.album[label.id]?.length ?? 0,
  };
}

const invalid = (message: string) => commandError("IPC_INVALID_ARGUMENT", message);

function checkName(labels: FakeLabels, name: unknown, except: number | null): string {
  if (typeof name !== "string" || name.trim().length === 0 || [...name].length > 40) throw invalid("invalid label name");
  const folded = name.toLowerCase();
  if (labels.list.some((label) => label.id !== except && label.name.toLowerCase() === folded)) {
    throw commandError("LABEL_NAME_TAKEN", "label name taken");
  }
  return name;
}

function checkColor(color: unknown): string {
  if (typeof color !== "string" || !fakeLabelColors.includes(color)) throw invalid("invalid label colour");
  return color;
}

function findLabel(labels: FakeLabels, id: unknown): FakeLabel {
  const label = labels.list.find((known) => known.id === id);
  if (!label) throw commandError("LABEL_NOT_FOUND", "label not found");
  return label;
}

function checkTarget(target: unknown): Target {
  if (target !== "track" && target !== "album") throw invalid("invalid label target");
  return target;
}

function idList(value: unknown, limit: number): number[] {
  if (!Array.isArray(value) || value.length > limit || value.some((id) => !Number.isInteger(id))) throw invalid("invalid id list");
  return value as number[];
}

// Tracks outside the generated library are skipped, as the core skips ids it does not know.
function knownItems(s: FakeState, target: Target, ids: readonly number[]): number[] {
  const known = target === "album" ? ids.filter((id) => id > 0) : ids.filter((id) => id > 0 && id <= s.trackLibrary.count);
  return [...new Set(known)];
}

export const labelHandlers: CommandHandlers = {
  label_list: (s) => s.labels.list.map((label) => toDto(s.labels, label)),
  label_create: (s, args) => {
    const name = checkName(s.labels, args.name, null);
    const color = checkColor(args.color);
    if (s.labels.list.length >= labelLimit) throw commandError("LABEL_LIMIT_REACHED", "label limit reached");
    const id = addFakeLabel(s.labels, name, color);
    return toDto(s.labels, findLabel(s.labels, id));
  },
  label_update: (s, args) => {
    const label = findLabel(s.labels, args.id);
    const name = args.name === null ? label.name : checkName(s.labels, args.name, label.id);
    const color = args.color === null ? label.color : checkColor(args.color);
    label.name = name;
    label.color = color;
    return null;
  },
  label_delete: (s, args) => {
    const label = findLabel(s.labels, args.id);
    s.labels.list = s.labels.list.filter((known) => known !== label);
    delete s.labels.carriers.track[label.id];
    delete s.labels.carriers.album[label.id];
    return null;
  },
  label_assign: (s, args) => {
    const target = checkTarget(args.target);
    const ids = knownItems(s, target, idList(args.ids, idLimit));
    const add = idList(args.add, labelLimit);
    const remove = idList(args.remove, labelLimit);
    const carriers = s.labels.carriers[target];
    let changed = 0;
    for (const label of s.labels.list) {
      const on = new Set(carriers[label.id] ?? []);
      // As the core counts: the rows put on, then the rows taken off (a label in both lists
      // counts both ways).
      if (add.includes(label.id))
        for (const id of ids) {
          if (!on.has(id)) changed += 1;
          on.add(id);
        }
      if (remove.includes(label.id))
        for (const id of ids) {
          if (on.delete(id)) changed += 1;
        }
      carriers[label.id] = [...on];
    }
    return changed;
  },
  label_usage: (s, args) => {
    const target = checkTarget(args.target);
    const ids = new Set(idList(args.ids, idLimit));
    return s.labels.list
      .map((label) => ({ labelId: label.id, count: (s.labels.carriers[target][label.id] ?? []).filter((id) => ids.has(id)).length }))
      .filter((usage) => usage.count > 0)
      .sort((a, b) => a.labelId - b.labelId);
  },
};
