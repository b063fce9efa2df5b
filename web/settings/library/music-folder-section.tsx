// Music folder: the library folder in a read-only field, and "Change Folder", which runs the
// library store's folder choice (the core's folder dialog). The store's failure shows under it.
import { useQuery } from "@tanstack/react-query";
import { Folder } from "lucide-react";
import { useStore } from "zustand";

import { libraryPathOptions } from "../../ipc/library-path-query";
import { useTranslator } from "../../i18n/translate";
import { libraryScanStore } from "../../ipc/library-scan-store";
import { Button } from "../../ui/button";
import { Input } from "../../ui/input";
import { SettingRow } from "../setting-row";
import { SettingsSection } from "../settings-section";

const prefix = "components.library_settings";

export function MusicFolderSection() {
  const t = useTranslator(prefix);
  const path = useQuery(libraryPathOptions()).data;
  const selecting = useStore(libraryScanStore, (state) => state.isSelecting);
  const error = useStore(libraryScanStore, (state) => state.error);
  return (
    <SettingsSection id="music_folder">
      <SettingRow label={t("folder_label")} layout="stacked">
        {({ id, describedBy }) => (
          <div className="flex items-center gap-2">
            <Input
              id={id}
              aria-describedby={describedBy}
              readOnly
              value={path || t("no_folder_selected")}
              title={path || undefined}
              start={<Folder size={16} aria-hidden="true" />}
              className="flex-1"
            />
            <Button variant="outline" isLoading={selecting} disabled={selecting} onClick={() => void libraryScanStore.getState().selectFolder()}>
              {t("change_folder_button")}
            </Button>
          </div>
        )}
      </SettingRow>
      {error !== null && (
        <p role="alert" className="rounded-md border border-destructive p-3 text-sm">
          {error}
        </p>
      )}
    </SettingsSection>
  );
}
