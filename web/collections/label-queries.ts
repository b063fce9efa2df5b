// The label list and the usage of labels on a set of items, both refreshed by invalidation of
// the `labels` family.
import { queryOptions, useQuery } from "@tanstack/react-query";

import type { LabelTargetDto, LabelUsageDto } from "../ipc/generated/wire-types";
import { labelApi } from "./label-api";
import { labelKeys } from "./label-keys";

export const labelListOptions = () => queryOptions({ queryKey: labelKeys.list(), queryFn: labelApi.list });

export const labelUsageOptions = (target: LabelTargetDto, ids: readonly number[]) =>
  queryOptions({
    queryKey: labelKeys.usage(target, ids),
    queryFn: () => labelApi.usage(target, ids),
    enabled: ids.length > 0,
  });

/** Every label, in the order they were made. */
export function useLabels() {
  return useQuery(labelListOptions());
}

/** How many of `ids` carry each label; asks nothing while there are no ids. */
export function useLabelUsage(target: LabelTargetDto, ids: readonly number[]) {
  return useQuery(labelUsageOptions(target, ids));
}

/** The usage as a count per label id (labels on none of the items are absent). */
export function usageCounts(usage: readonly LabelUsageDto[]): ReadonlyMap<number, number> {
  return new Map(usage.map((entry) => [entry.labelId, entry.count]));
}
