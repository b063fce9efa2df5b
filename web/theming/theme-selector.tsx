// The theme list: a card per theme that activates it, and, in the settings, a menu per theme to
// edit, duplicate, export or delete it (bundled themes cannot be edited or deleted). A deleted
// theme comes back with Undo, active again when it was active.
import { useQueryClient } from "@tanstack/react-query";
import { MoreHorizontal } from "lucide-react";
import { useState } from "react";

import { useTranslator } from "../i18n/translate";
import type { Theme } from "../ipc/generated/wire-types";
import { genericErrorKey, presentError } from "../ipc/present-error";
import { withUndoToast } from "../ipc/undo-toast";
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../ui/dropdown-menu";
import { IconButton } from "../ui/icon-button";
import { MenuItem, MenuSeparator } from "../ui/menu";
import { toast } from "../ui/toast-store";
import { activateTheme, reloadThemeCatalog, themeApi } from "./theme-api";
import { ThemeCard } from "./theme-card";
import { useActiveTheme, useThemeCatalog } from "./theme-queries";
import { editorRequest, useOpenEditor } from "./theme-requests";
import { defaultThemeId } from "./user-css-snapshot";

const prefix = "components.theme_selector";

export function ThemeSelector({ withMenu = false }: { withMenu?: boolean }) {
  const t = useTranslator(prefix);
  const client = useQueryClient();
  const catalog = useThemeCatalog().data;
  const active = useActiveTheme();
  if (!catalog || catalog.themes.length === 0 || !active) return null;

  const activate = (theme: Theme) => {
    if (theme.id === active.id) return;
    activateTheme(client, theme.id).catch((error: unknown) => presentError(error, { key: genericErrorKey }));
  };

  return (
    <div className="flex flex-col gap-3 py-3">
      {catalog.skipped > 0 && (
        <p role="status" className="text-sm text-muted-foreground">
          {t("skipped", { count: catalog.skipped })}
        </p>
      )}
      <ul className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-4">
        {catalog.themes.map((theme) => (
          <li key={theme.id} className="relative">
            <ThemeCard theme={theme} active={theme.id === active.id} onActivate={activate} />
            {withMenu && <ThemeMenu theme={theme} bundled={catalog.bundled.includes(theme.id)} activeId={active.id} />}
          </li>
        ))}
      </ul>
    </div>
  );
}

function ThemeMenu({ theme, bundled, activeId }: { theme: Theme; bundled: boolean; activeId: string }) {
  const t = useTranslator(prefix);
  const tSettings = useTranslator("components.theme_settings");
  const client = useQueryClient();
  const openEditor = useOpenEditor();
  const [open, setOpen] = useState(false);

  const exportTheme = async () => {
    try {
      if (await themeApi.export(theme.id)) toast(t("menu.exported", { name: theme.name }));
    } catch (error) {
      presentError(error, { key: `${prefix}.menu.export_failed` });
    }
  };

  const deleteTheme = async () => {
    const deleted = structuredClone(theme);
    const wasActive = theme.id === activeId;
    try {
      await withUndoToast(
        async () => {
          await themeApi.delete(deleted.id);
          if (wasActive) await activateTheme(client, defaultThemeId).catch((error: unknown) => presentError(error, { key: genericErrorKey }));
          void reloadThemeCatalog(client);
        },
        async () => {
          await themeApi.save(deleted);
          await reloadThemeCatalog(client);
          if (wasActive) await activateTheme(client, deleted.id);
        },
        { message: t("menu.deleted", { name: theme.name }), undoLabel: t("menu.undo"), revertFailedKey: `${prefix}.menu.undo_failed` },
      );
    } catch (error) {
      presentError(error, { key: `${prefix}.menu.delete_failed` });
    }
  };

  const label = t("menu.actions", { name: theme.name });
  return (
    <div className="absolute top-3 right-3">
      <DropdownMenu open={open} onOpenChange={setOpen}>
        <DropdownMenuTrigger>
          <IconButton label={label} size="sm" variant="secondary">
            <MoreHorizontal size={16} aria-hidden="true" />
          </IconButton>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end" label={label}>
          {/* The entries are made only while the menu is open: a list of themes draws one trigger each. */}
          {open && (
            <>
              {!bundled && openEditor && <MenuItem onSelect={() => openEditor(editorRequest(theme, "edit"))}>{t("menu.edit")}</MenuItem>}
              {openEditor && (
                <MenuItem onSelect={() => openEditor(editorRequest(theme, "create", tSettings("copy_name", { name: theme.name })))}>{t("menu.duplicate")}</MenuItem>
              )}
              <MenuItem onSelect={() => void exportTheme()}>{t("menu.export")}</MenuItem>
              {!bundled && (
                <>
                  <MenuSeparator />
                  <MenuItem destructive onSelect={() => void deleteTheme()}>
                    {t("menu.delete")}
                  </MenuItem>
                </>
              )}
            </>
          )}
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}
