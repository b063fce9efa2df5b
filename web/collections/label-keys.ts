// The label queries' keys, all under the `labels` family: every label action invalidates the
// whole family when it settles.
import { queryKeys } from "../ipc/query-keys";
import type { LabelTargetDto } from "../ipc/generated/wire-types";

export const labelKeys = {
  all: () => queryKeys.labels.all(),
  list: () => queryKeys.labels.list(),
  usage: (target: LabelTargetDto, ids: readonly number[]) => [...queryKeys.labels.usage(target), [...ids]] as const,
};
