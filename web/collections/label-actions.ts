// What the page does to labels: make, rename or recolour, delete, and put on or take off items.
// Each action reports its failure once (the code's own text, else the action's fallback), never
// rejects, and invalidates the whole `labels` family when it settles.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

import { presentError } from "../ipc/present-error";
import { queryClient as pageQueryClient } from "../ipc/query-client";
import type { LabelColor } from "../ipc/wire-collections";
import type { LabelTargetDto } from "../ipc/generated/wire-types";
import { labelApi, type LabelApi } from "./label-api";
import { labelKeys } from "./label-keys";
import type { LabelDto } from "../ipc/generated/wire-types";

export interface LabelChange {
  name?: string;
  color?: LabelColor;
}

export interface LabelActions {
  /** The new label, or null when it could not be made. */
  create: (name: string, color: LabelColor) => Promise<LabelDto | null>;
  /** Renames and/or recolours; what the change leaves out stays. */
  update: (id: number, change: LabelChange) => Promise<boolean>;
  remove: (id: number) => Promise<boolean>;
  assign: (target: LabelTargetDto, ids: readonly number[], add: readonly number[], remove: readonly number[]) => Promise<boolean>;
}

const fallback = {
  save: "components.labels.failed_save",
  remove: "components.labels.failed_delete",
  assign: "components.labels.failed_assign",
} as const;

export function createLabelActions(client: QueryClient, api: LabelApi = labelApi): LabelActions {
  const settle = async <T>(send: () => Promise<T>, failedKey: string): Promise<{ ok: true; value: T } | { ok: false }> => {
    try {
      return { ok: true, value: await send() };
    } catch (error) {
      presentError(error, { key: failedKey });
      return { ok: false };
    } finally {
      void client.invalidateQueries({ queryKey: labelKeys.all() });
    }
  };

  return {
    create: async (name, color) => {
      const result = await settle(() => api.create(name, color), fallback.save);
      return result.ok ? result.value : null;
    },
    update: async (id, { name, color }) => (await settle(() => api.update(id, name ?? null, color ?? null), fallback.save)).ok,
    remove: async (id) => (await settle(() => api.remove(id), fallback.remove)).ok,
    assign: async (target, ids, add, remove) => (await settle(() => api.assign(target, ids, add, remove), fallback.assign)).ok,
  };
}

/** The actions bound to the page's query cache, for code outside components. */
export const labelActions = createLabelActions(pageQueryClient);

/** The actions bound to the cache of the component's tree. */
export function useLabelActions(): LabelActions {
  const client = useQueryClient();
  return useMemo(() => (client === pageQueryClient ? labelActions : createLabelActions(client)), [client]);
}
