// The label commands: the list, its writes, putting labels on items and how many items carry each.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { LabelColor } from "../ipc/wire-collections";
import type { LabelTargetDto } from "../ipc/generated/wire-types";

export const labelApi = {
  /** Every label, in the order they were made. */
  list: () => callCommand(core.labelList()),
  create: (name: string, color: LabelColor) => callCommand(core.labelCreate(name, color)),
  /** A member left null stays as it is. */
  update: (id: number, name: string | null, color: LabelColor | null) => callCommand(core.labelUpdate(id, name, color)),
  remove: (id: number) => callCommand(core.labelDelete(id)),
  /** Puts `add` on and takes `remove` off every item; gives how many assignments changed. */
  assign: (target: LabelTargetDto, ids: readonly number[], add: readonly number[], remove: readonly number[]) =>
    callCommand(core.labelAssign(target, [...ids], [...add], [...remove])),
  /** For each label on at least one of the items, how many of them carry it. */
  usage: (target: LabelTargetDto, ids: readonly number[]) => callCommand(core.labelUsage(target, [...ids])),
};

export type LabelApi = typeof labelApi;
