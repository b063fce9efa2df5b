// The theme area of the Appearance tab: "Create New Theme" and "Import a theme file", or the open
// editor framed as its own section. A new request over unsaved changes asks first; closing the
// editor gives focus back to "Create New Theme". An import shows its preview dialog, and every
// close of that dialog lets the core forget the waiting file.
import { useQueryClient } from "@tanstack/react-query";
import { FileUp, Plus } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import type { ThemeImportPreview } from "../ipc/generated/wire-types";
import { presentError } from "../ipc/present-error";
import { SettingsSection } from "../settings/settings-section";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { toast } from "../ui/toast-store";
import { reloadThemeCatalog, themeApi } from "./theme-api";
import { ThemeEditor } from "./theme-editor";
import { ThemeImportDialog } from "./theme-import-dialog";
import { useActiveTheme, useThemeCatalog } from "./theme-queries";
import { editorRequest, type EditorRequest } from "./theme-requests";

const importFailedKey = "components.theme_settings.import_failed";

export interface ThemeAreaProps {
  request: EditorRequest | null;
  /** Opens a request (asking first over unsaved changes). */
  open: (request: EditorRequest) => void;
  /** Closes the editor (asking first over unsaved changes). */
  cancel: () => void;
  close: () => void;
  onDirtyChange: (dirty: boolean) => void;
}

export function ThemeArea({ request, open, cancel, close, onDirtyChange }: ThemeAreaProps) {
  const t = useTranslator("components.theme_settings");
  const client = useQueryClient();
  const active = useActiveTheme();
  const catalog = useThemeCatalog().data;
  const createButton = useRef<HTMLButtonElement>(null);
  const [importing, setImporting] = useState(false);
  const [preview, setPreview] = useState<ThemeImportPreview | null>(null);
  const hadEditor = useRef(false);

  // Focus comes back to "Create New Theme" once an editor has closed.
  useEffect(() => {
    if (request) hadEditor.current = true;
    else if (hadEditor.current) {
      hadEditor.current = false;
      createButton.current?.focus();
    }
  }, [request]);

  const startImport = async () => {
    setImporting(true);
    try {
      const answer = await themeApi.importOpen();
      if (answer) setPreview(answer);
    } catch (error) {
      presentError(error, { key: importFailedKey });
    } finally {
      setImporting(false);
    }
  };

  const confirmImport = async (token: number) => {
    try {
      await themeApi.importConfirm(token);
    } catch (error) {
      presentError(error, { key: importFailedKey });
      return false;
    }
    toast(t("import_success", { name: preview?.theme.name ?? "" }));
    closeImport();
    void reloadThemeCatalog(client);
    return true;
  };

  const closeImport = () => {
    setPreview(null);
    themeApi.importDiscard().catch(() => {});
  };

  if (request) {
    return (
      <SettingsSection id="theme_builder" elementId="theme_editor" skipOffscreen>
        <ThemeEditor
          key={request.key}
          request={request}
          takenIds={catalog?.themes.map((theme) => theme.id) ?? []}
          onDirtyChange={onDirtyChange}
          onCancel={cancel}
          onClose={close}
        />
      </SettingsSection>
    );
  }
  return (
    <SettingsSection id="theme_builder" heading={false} skipOffscreen>
      <div className="grid gap-3 py-3 sm:grid-cols-2">
        <Button
          ref={createButton}
          data-zuno-part="create-theme"
          variant="outline"
          size="lg"
          className="h-20"
          disabled={!active}
          onClick={() => active && open(editorRequest(active, "create", t("new_name")))}
        >
          <Plus size={18} aria-hidden="true" />
          {t("create_new_theme")}
        </Button>
        <Button variant="outline" size="lg" className="h-20" disabled={importing} isLoading={importing} onClick={() => void startImport()}>
          <FileUp size={18} aria-hidden="true" />
          {t("import_theme")}
        </Button>
      </div>
      {preview && <ThemeImportDialog preview={preview} confirm={confirmImport} onClose={closeImport} />}
    </SettingsSection>
  );
}

/** The discard question: "Keep editing" (where it starts) or "Discard". */
export function DiscardDialog({ open, onKeep, onDiscard }: { open: boolean; onKeep: () => void; onDiscard: () => void }) {
  const t = useTranslator("components.theme_builder");
  const keep = useRef<HTMLButtonElement>(null);
  return (
    <Dialog open={open} onOpenChange={(next) => next || onKeep()}>
      <DialogContent zuno="theme-discard-dialog" role="alertdialog" size="sm" hideClose initialFocus={keep} title={t("discard_title")} description={t("discard_description")}>
        <DialogFooter>
          <Button ref={keep} variant="outline" onClick={onKeep}>
            {t("discard_keep")}
          </Button>
          <Button variant="destructive" onClick={onDiscard}>
            {t("discard_confirm")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
