// System-wide shortcuts: the five actions that can have a key working while another program has
// the keyboard, each with its key, the system's answer about it, and Set a key / Change /
// Cancel and Turn off. A session that cannot have them (Wayland) shows only its note.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";

import { useTranslator } from "../../i18n/translate";
import { queryKeys } from "../../ipc/query-keys";
import { Kbd } from "../../shortcuts/kbd";
import { Button } from "../../ui/button";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import type { CaptureControl } from "./capture-target";
import { cachedGeneral, saveGeneral, shortcutsPrefix } from "./general-save";
import { globalActionIds, globalShortcutsOptions } from "./global-shortcuts-query";
import { captureGlobalKey } from "./shortcut-conflicts";
import { useKeyCapture } from "./use-key-capture";
import type { GlobalShortcutStatus } from "../../ipc/generated/wire-types";

const noKeys: Readonly<Record<string, string>> = {};

function GlobalStatusLine({ entry }: { entry: GlobalShortcutStatus }) {
  const t = useTranslator(shortcutsPrefix);
  return (
    <p data-zuno-part="global-status" data-failure={entry.failure ?? undefined} className={entry.failure ? "pt-1 text-sm text-destructive" : "pt-1 text-sm text-muted-foreground"}>
      {entry.failure === null ? t("global_active") : t(`global_failure_${entry.failure}`)}
    </p>
  );
}

export function GlobalShortcutsSection({ capture }: { capture: CaptureControl }) {
  const t = useTranslator(shortcutsPrefix);
  const client = useQueryClient();
  const general = useSettingsGroup("general", shortcutsPrefix);
  const status = useQuery(globalShortcutsOptions());
  const [problems, setProblems] = useState<Record<string, string>>({});
  const keys = general.value?.globalShortcuts ?? noKeys;
  const listeningId = capture.target?.scope === "global" ? capture.target.actionId : undefined;
  const name = (actionId: string) => t(`global.${actionId}`);

  const setProblem = (actionId: string, text: string | undefined) =>
    setProblems((current) => {
      const next = { ...current };
      if (text === undefined) delete next[actionId];
      else next[actionId] = text;
      return next;
    });

  const save = (build: (now: Record<string, string>) => Record<string, string>) => {
    saveGeneral(client, (now) => ({ globalShortcuts: build({ ...(now.globalShortcuts ?? {}) }) }))?.then(
      () => client.invalidateQueries({ queryKey: queryKeys.shortcuts.global() }),
      () => {},
    );
  };

  const end = () => {
    if (listeningId !== undefined) setProblem(listeningId, undefined);
    capture.end();
  };

  useKeyCapture(
    listeningId !== undefined,
    (event) => {
      if (listeningId === undefined) return;
      const result = captureGlobalKey(cachedGeneral(client)?.globalShortcuts ?? noKeys, listeningId, event);
      if (result.kind === "problem") setProblem(listeningId, t(result.reason === "unsupported_key" ? "global_key_unsupported" : "global_needs_modifier"));
      else if (result.kind === "taken") setProblem(listeningId, t("global_taken_here", { action: name(result.by) }));
      else {
        setProblem(listeningId, undefined);
        save((now) => ({ ...now, [listeningId]: result.accelerator }));
        capture.saved(t("saved_to", { action: name(listeningId), keys: result.accelerator }));
      }
    },
    end,
  );

  const content = () => {
    if (status.isPending) return <p className="py-3 text-sm text-muted-foreground">{t("global_loading")}</p>;
    if (status.data?.supported === false) return <p className="py-3 text-sm">{t("global_unsupported")}</p>;
    const entries = status.data?.entries ?? [];
    return (
      <ul data-zuno="global-shortcut-list" className="divide-y divide-border">
        {globalActionIds.map((actionId) => {
          const accelerator = keys[actionId];
          const listening = listeningId === actionId;
          const entry = accelerator === undefined ? undefined : entries.find((candidate) => candidate.actionId === actionId);
          const label = name(actionId);
          return (
            <li key={actionId} data-zuno-part="global-row" data-action={actionId} data-listening={listening ? "true" : undefined} className="py-2">
              <div className="flex flex-wrap items-center gap-3">
                <span className="min-w-0 flex-1 text-sm">{label}</span>
                <span data-zuno-part="value" className="flex items-center gap-0.5 text-sm text-muted-foreground">
                  {listening ? t("press_keys") : accelerator !== undefined ? accelerator.split("+").map((cap, index) => <Kbd key={index}>{cap}</Kbd>) : t("global_none")}
                </span>
                <div className="flex shrink-0 gap-1">
                  <Button
                    variant="outline"
                    size="sm"
                    disabled={!general.loaded}
                    aria-label={listening ? t("cancel_label", { action: label }) : accelerator === undefined ? t("global_set_label", { action: label }) : t("change_label", { action: label })}
                    onClick={() => {
                      if (listening) end();
                      else {
                        setProblem(actionId, undefined);
                        capture.start({ scope: "global", actionId });
                      }
                    }}
                  >
                    {listening ? t("cancel") : accelerator === undefined ? t("global_set") : t("change")}
                  </Button>
                  {accelerator !== undefined && (
                    <Button
                      variant="ghost"
                      size="sm"
                      disabled={!general.loaded}
                      aria-label={t("global_remove_label", { action: label })}
                      onClick={() => save((now) => Object.fromEntries(Object.entries(now).filter(([id]) => id !== actionId)))}
                    >
                      {t("global_remove")}
                    </Button>
                  )}
                </div>
              </div>
              {entry !== undefined && <GlobalStatusLine entry={entry} />}
              {problems[actionId] !== undefined && (
                <p data-zuno-part="shortcut-problem" role="alert" className="pt-1 text-sm text-destructive">
                  {problems[actionId]}
                </p>
              )}
            </li>
          );
        })}
      </ul>
    );
  };

  return <SettingsSection id="global_shortcuts">{content()}</SettingsSection>;
}
