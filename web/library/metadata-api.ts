// The metadata dialog's commands: the field states of a selection (cached only while the dialog
// shows them), and the writes that set or revert per-track edits.
import { queryOptions } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { QueryErrorMeta } from "../ipc/query-client";
import { queryKeys } from "../ipc/query-keys";
import type { MetadataEditDto, MetadataFieldDto } from "../ipc/generated/wire-types";

export const metadataStateOptions = (ids: readonly number[]) =>
  queryOptions({
    queryKey: queryKeys.metadata.state(ids),
    queryFn: () => callCommand(core.metadataOverrideState([...ids])),
    enabled: ids.length > 0,
    // Dropped as soon as the dialog closes; never stale while it is open.
    gcTime: 0,
    staleTime: Number.POSITIVE_INFINITY,
    meta: { suppressErrorToast: true } satisfies QueryErrorMeta,
  });

export const metadataApi = {
  /** Gives the tracks these edits; answers how many tracks changed. */
  set: (ids: readonly number[], edits: MetadataEditDto[]) => callCommand(core.metadataOverrideSet([...ids], edits)),
  /** Reverts these fields (every field for null) to the file tags; answers how many tracks changed. */
  clear: (ids: readonly number[], fields: MetadataFieldDto[] | null) => callCommand(core.metadataOverrideClear([...ids], fields)),
};
