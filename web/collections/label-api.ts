// The label commands: the list, its writes, putting labels on items and how many items carry each.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { LabelColor, LabelDto, LabelTargetDto, LabelUsageDto } from "../ipc/wire-collections";

export const labelApi = {
  /** Every label, in the order they were made. */
  list: () => callCommand<LabelDto[]>(core.labelList()),
  create: (name: string, color: LabelColor) => callCommand<LabelDto>(core.labelCreate(name, color)),
  /** A member left null stays as it is. */
  update: (id: number, name: string | null, color: LabelColor | null) => callCommand<void>(core.labelUpdate(id, name, color)),
  remove: (id: number) => callCommand<void>(core.labelDelete(id)),
  /** Puts `add` on and takes `remove` off every item; gives how many assignments changed. */
  assign: (target: LabelTargetDto, ids: readonly number[], add: readonly number[], remove: readonly number[]) =>
    callCommand<number>(core.labelAssign(target, [...ids], [...add], [...remove])),
  /** For each label on at least one of the items, how many of them carry it. */
  usage: (target: LabelTargetDto, ids: readonly number[]) => callCommand<LabelUsageDto[]>(core.labelUsage(target, [...ids])),
};

export type LabelApi = typeof labelApi;
