// Keyboard shortcuts: the in-app actions registered now, grouped, each row changing, removing or
// resetting its keys; a captured key another action of the scope uses is refused and the
// listening goes on. "Reset all to defaults" can be undone from its toast.
import { useQueryClient } from "@tanstack/react-query";
import { useMemo, useState } from "react";
import { useStore } from "zustand";

import { translate, useTranslator } from "../../i18n/translate";
import { withUndoToast } from "../../ipc/undo-toast";
import { uiLog } from "../../ipc/ui-log";
import { bindingDisplay } from "../../shortcuts/binding";
import { effectiveBindings, overridesFromSetting, shortcutGroups, shortcutRegistry, type ShortcutAction } from "../../shortcuts/shortcut-registry";
import { Button } from "../../ui/button";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import type { CaptureControl } from "./capture-target";
import { cachedGeneral, saveGeneral, shortcutsPrefix } from "./general-save";
import { captureAppKey, resetAppKey, type OverrideMap } from "./shortcut-conflicts";
import { ShortcutRow } from "./shortcut-row";
import { useKeyCapture } from "./use-key-capture";

const noOverrides: OverrideMap = {};

export function ShortcutsEditorSection({ capture }: { capture: CaptureControl }) {
  const t = useTranslator(shortcutsPrefix);
  const label = useTranslator();
  const client = useQueryClient();
  const general = useSettingsGroup("general", shortcutsPrefix);
  const registered = useStore(shortcutRegistry, (state) => state.actions);
  const [problems, setProblems] = useState<Record<string, string>>({});
  const map = general.value?.shortcutBindings ?? noOverrides;
  const overrides = useMemo(() => overridesFromSetting(map), [map]);

  const actions = useMemo(() => [...registered.values()].filter((action) => action.scope === "app").sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)), [registered]);
  const groups = shortcutGroups.map((group) => ({ group, actions: actions.filter((action) => action.group === group) })).filter((entry) => entry.actions.length > 0);

  const listeningId = capture.target?.scope === "app" ? capture.target.actionId : undefined;
  const setProblem = (actionId: string, text: string | undefined) =>
    setProblems((current) => {
      const next = { ...current };
      if (text === undefined) delete next[actionId];
      else next[actionId] = text;
      return next;
    });
  const currentMap = (): OverrideMap => cachedGeneral(client)?.shortcutBindings ?? noOverrides;

  const end = () => {
    if (listeningId !== undefined) setProblem(listeningId, undefined);
    capture.end();
  };

  useKeyCapture(
    listeningId !== undefined,
    (event) => {
      const self = actions.find((action) => action.id === listeningId);
      if (!self) return;
      const result = captureAppKey([...shortcutRegistry.getState().actions.values()], self, currentMap(), event);
      if (result.kind === "unusable") setProblem(self.id, t("key_unusable"));
      else if (result.kind === "taken") setProblem(self.id, t("conflict", { action: label(result.by.label) }));
      else {
        setProblem(self.id, undefined);
        saveGeneral(client, (now) => ({ shortcutBindings: { ...(now.shortcutBindings ?? {}), [self.id]: [result.binding] } }));
        capture.saved(t("saved_to", { action: label(self.label), keys: bindingDisplay(result.binding) }));
      }
    },
    end,
  );

  const remove = (action: ShortcutAction) => {
    setProblem(action.id, undefined);
    saveGeneral(client, (now) => ({ shortcutBindings: { ...(now.shortcutBindings ?? {}), [action.id]: [] } }));
  };

  const reset = (action: ShortcutAction) => {
    const result = resetAppKey([...shortcutRegistry.getState().actions.values()], action, currentMap());
    if (result.kind === "taken") {
      setProblem(action.id, t("reset_conflict", { action: label(result.by.label) }));
      return;
    }
    setProblem(action.id, undefined);
    saveGeneral(client, () => ({ shortcutBindings: result.overrides }));
  };

  const resetAll = () => {
    const previous = structuredClone(currentMap()) as Record<string, string[]>;
    const cleared = saveGeneral(client, () => ({ shortcutBindings: {} }));
    if (cleared === undefined) return;
    withUndoToast(
      () => cleared,
      () => saveGeneral(client, () => ({ shortcutBindings: previous })),
      { message: translate(`${shortcutsPrefix}.reset_all_done`), undoLabel: translate(`${shortcutsPrefix}.undo`), revertFailedKey: `${shortcutsPrefix}.undo_failed` },
    ).catch((failure: unknown) => uiLog.warn("Resetting the shortcuts failed", failure));
  };

  return (
    <SettingsSection id="shortcuts_editor">
      <div data-zuno="shortcut-list">
        {groups.map(({ group, actions: members }) => (
          <div key={group} data-zuno-part="shortcut-group" data-group={group} className="py-2">
            <h3 className="pb-1 text-sm font-semibold">{t(`group_${group}`)}</h3>
            <ul className="divide-y divide-border">
              {members.map((action) => (
                <ShortcutRow
                  key={action.id}
                  actionId={action.id}
                  label={label(action.label)}
                  bindings={effectiveBindings(action, overrides)}
                  listening={listeningId === action.id}
                  hasOverride={Object.hasOwn(map, action.id)}
                  loaded={general.loaded}
                  problem={problems[action.id]}
                  onChange={() => {
                    if (listeningId !== undefined) setProblem(listeningId, undefined);
                    setProblem(action.id, undefined);
                    capture.start({ scope: "app", actionId: action.id });
                  }}
                  onCancel={end}
                  onRemove={() => remove(action)}
                  onReset={() => reset(action)}
                />
              ))}
            </ul>
          </div>
        ))}
      </div>
      <p className="py-3 text-xs text-muted-foreground">{t("screen_note")}</p>
      <div className="flex justify-end py-3">
        <Button variant="outline" disabled={!general.loaded || Object.keys(map).length === 0} onClick={resetAll}>
          {t("reset_all")}
        </Button>
      </div>
    </SettingsSection>
  );
}
