// Draws the smart playlist editor while `smartEditorStore` holds a request; mounted once with the
// page's other always-present hosts, so the sidebar, the playlists screen and a playlist's page
// open it through the store. Editing an existing playlist loads its rules first: until they come
// the dialog shows its title, a placeholder (or the failure with a retry) and Cancel.
import { useQuery } from "@tanstack/react-query";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { errorText } from "../ipc/error-text";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { ErrorState } from "../ui/error-state";
import { Skeleton } from "../ui/skeleton";
import { playlistApi } from "./playlist-api";
import { playlistKeys } from "./playlist-queries";
import { smartEditorStore, type SmartEditedPlaylist } from "./smart-editor-store";
import { SmartPlaylistEditor } from "./smart-playlist-editor";
import { emptyDocument } from "./smart-rules";

const close = () => smartEditorStore.getState().close();

function EditLoader({ playlist }: { playlist: SmartEditedPlaylist }) {
  const t = useTranslator("components.smart_playlist");
  const rules = useQuery({ queryKey: playlistKeys.smartRules(playlist.id), queryFn: () => playlistApi.smartRules(playlist.id) });
  // The editor starts once from the rules as loaded; a later refetch never rewrites its fields.
  if (rules.data !== undefined) {
    return <SmartPlaylistEditor request={{ mode: "edit", id: playlist.id, name: playlist.name }} rules={rules.data} onClose={close} />;
  }
  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <DialogContent zuno="smart-playlist-editor" size="lg" title={t("edit_title", { name: playlist.name })} description={t("description")}>
        {rules.isError ? (
          <ErrorState message={errorText(rules.error, { key: "components.smart_playlist.failed_load" })} onRetry={() => void rules.refetch()} className="p-4" />
        ) : (
          <div role="status" aria-busy="true" aria-label={t("loading")} className="flex flex-col gap-2">
            <Skeleton className="h-9" />
            <Skeleton className="h-9" />
          </div>
        )}
        <DialogFooter>
          <Button variant="outline" onClick={close}>
            {t("cancel")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

export function SmartPlaylistEditorHost() {
  const request = useStore(smartEditorStore, (state) => state.request);
  if (!request) return null;
  if (request.mode === "create") {
    return <SmartPlaylistEditor request={{ mode: "create", preset: request.preset }} rules={request.preset?.rules ?? emptyDocument()} onClose={close} />;
  }
  return <EditLoader key={request.playlist.id} playlist={request.playlist} />;
}
