// A section's hold on one settings group: the group as cached (or, where the section shows it,
// the value of a save of the group still in flight), whether the settings have loaded, and a save
// that builds the whole group from the cache and adds the section's own failure toast (or the
// section's own failure report) to the shared report.
import { useMutationState, useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";

import { translate } from "../i18n/translate";
import type { GroupUpdate } from "../ipc/settings-api";
import { useSettingsGroupValue, writeSettingsGroup } from "../ipc/settings-query";
import { error as errorToast } from "../ui/toast-store";
import type { Settings, SettingsGroup } from "../ipc/generated/wire-types";

export interface SettingsGroupHold<G extends SettingsGroup> {
  /** Undefined until the settings load; keys may be missing, each section has its fallbacks. */
  value: Partial<Settings[G]> | undefined;
  loaded: boolean;
  /** Saves the group with `change` merged in; false (nothing sent) while no settings are held. */
  save: (change: Partial<Settings[G]>) => boolean;
}

export interface SettingsGroupOptions {
  /** Show the value of a save of the group still in flight (the cache shows it too). */
  showPending?: boolean;
  /** Reports a failed save in place of the section's toast. */
  onFailure?: (error: unknown) => void;
}

export function useSettingsGroup<G extends SettingsGroup>(group: G, prefix: string, { showPending = true, onFailure }: SettingsGroupOptions = {}): SettingsGroupHold<G> {
  const client = useQueryClient();
  const cached = useSettingsGroupValue(group) as Partial<Settings[G]> | undefined;
  // A section that does not show saves in flight matches none, so their comings and goings do
  // not draw it again.
  const pending = useMutationState({
    filters: { status: "pending", predicate: (mutation) => showPending && (mutation.state.variables as GroupUpdate | undefined)?.group === group },
    select: (mutation) => (mutation.state.variables as GroupUpdate<G>).value,
  });
  const inFlight = showPending ? pending.at(-1) : undefined;
  const save = useCallback(
    (change: Partial<Settings[G]>) => {
      const write = writeSettingsGroup(client, group, change);
      if (write === undefined) return false;
      write.catch((error: unknown) => (onFailure ? onFailure(error) : errorToast(translate(`${prefix}.save_failed`))));
      return true;
    },
    [client, group, prefix, onFailure],
  );
  return { value: cached === undefined ? undefined : (inFlight ?? cached), loaded: cached !== undefined, save };
}
