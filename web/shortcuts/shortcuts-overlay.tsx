// The help overlay opened with "?": every app and list action of the registry at the moment it
// opens, by group, with its keys or "No shortcut".
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { Dialog, DialogContent } from "../ui/dialog";
import { ShortcutKeys } from "./kbd";
import { effectiveBindings, shortcutGroups, shortcutRegistry, type ShortcutAction } from "./shortcut-registry";
import { shortcutsOverlayStore } from "./shortcuts-overlay-store";
import { useShortcutActions } from "./use-shortcut-actions";

const openOverlay: ShortcutAction = {
  id: "app.shortcuts",
  label: "components.shortcuts.actions.show_shortcuts",
  group: "general",
  scope: "app",
  defaultBindings: ["?"],
  run: () => shortcutsOverlayStore.getState().setOpen(true),
};

export function ShortcutsOverlay() {
  const t = useTranslator("components.shortcuts");
  const open = useStore(shortcutsOverlayStore, (state) => state.open);
  useShortcutActions([openOverlay]);
  return (
    <Dialog open={open} onOpenChange={(next) => shortcutsOverlayStore.getState().setOpen(next)}>
      <DialogContent zuno="shortcuts-overlay" size="lg" title={t("overlay.title")} description={t("overlay.description")}>
        <OverlaySections />
      </DialogContent>
    </Dialog>
  );
}

function OverlaySections() {
  const t = useTranslator("components.shortcuts");
  const full = useTranslator();
  // Read once: the content is built from the registry as it is when the overlay opens.
  const { actions, overrides } = shortcutRegistry.getState();
  const listed = Array.from(actions.values()).filter((action) => action.scope !== "dialog");
  const sections = shortcutGroups
    .map((group) => ({ group, actions: listed.filter((action) => action.group === group) }))
    .filter((section) => section.actions.length > 0);
  return (
    <div className="flex flex-col gap-4">
      <div className="grid gap-x-8 gap-y-4 md:grid-cols-2">
        {sections.map((section) => (
          <section key={section.group} data-group={section.group} className="flex flex-col gap-1">
            <h3 className="text-sm font-semibold text-muted-foreground">{t(`groups.${section.group}`)}</h3>
            <ul className="flex flex-col">
              {section.actions.map((action) => {
                const bindings = effectiveBindings(action, overrides);
                return (
                  <li key={action.id} data-action={action.id} className="flex items-center justify-between gap-4 py-1 text-sm">
                    <span>{full(action.label)}</span>
                    <span className="flex flex-wrap justify-end gap-2">
                      {bindings.length === 0 ? (
                        <span className="text-muted-foreground">{t("overlay.unbound")}</span>
                      ) : (
                        bindings.map((binding) => <ShortcutKeys key={binding} binding={binding} />)
                      )}
                    </span>
                  </li>
                );
              })}
            </ul>
          </section>
        ))}
      </div>
      <p className="text-xs text-muted-foreground">{t("overlay.list_hint")}</p>
    </div>
  );
}
