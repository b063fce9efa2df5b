// The metadata dialog: resolves the request's tracks, loads what they share in each field, and
// keeps the user's pending edits (in the order first made) until they are saved, reverted or
// the dialog closes. Saving and reverting write per-track edits in the core; the music files are
// never touched. Either way the field states are loaded again afterwards.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";

import { formatNumber } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { presentError } from "../ipc/present-error";
import { queryKeys } from "../ipc/query-keys";
import type { MetadataFieldDto, MetadataFieldStateDto } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { Skeleton } from "../ui/skeleton";
import { MetadataFieldEditor } from "./metadata-field-editor";
import { metadataApi, metadataStateOptions } from "./metadata-api";
import { invalidReason, metadataFields, pendingToEdit, type PendingEdit } from "./metadata-fields";
import type { MetadataRequest } from "./metadata-request-store";
import { useResolvedIds } from "./use-resolved-ids";

const prefix = "components.metadata_edit";
export const loadingBars = 5;

type Pending = ReadonlyMap<MetadataFieldDto, PendingEdit>;

function Loading() {
  const t = useTranslator(prefix);
  return (
    <div data-zuno-part="loading" role="status" className="flex flex-col gap-4">
      <span className="sr-only">{t("loading")}</span>
      {Array.from({ length: loadingBars }, (_, bar) => (
        <Skeleton key={bar} height={36} className="w-full" />
      ))}
    </div>
  );
}

function LoadFailed({ onRetry }: { onRetry: () => void }) {
  const t = useTranslator(prefix);
  return (
    <div data-zuno-part="error" role="alert" className="flex flex-col items-start gap-3 text-sm">
      <p>{t("load_failed")}</p>
      <Button variant="outline" size="sm" onClick={onRetry}>
        {t("retry")}
      </Button>
    </div>
  );
}

/** The states in field order, only the fields the core sent. */
const inFieldOrder = (states: readonly MetadataFieldStateDto[]) =>
  metadataFields.flatMap((field) => states.filter((state) => state.field === field).slice(0, 1));

export function MetadataEditDialog({ request, onClose }: { request: MetadataRequest; onClose: () => void }) {
  const t = useTranslator(prefix);
  const client = useQueryClient();
  const resolved = useResolvedIds(request.resolve);
  const ids = resolved.ids ?? [];
  const stateQuery = useQuery(metadataStateOptions(ids));
  const [pending, setPending] = useState<Pending>(new Map());
  const [busy, setBusy] = useState(false);
  const titleInput = useRef<HTMLInputElement>(null);
  const titleFocused = useRef(false);

  const states = stateQuery.data ? inFieldOrder(stateQuery.data) : [];
  const nothing = resolved.status === "done" && (ids.length === 0 || (stateQuery.isSuccess && states.length === 0));
  const failed = resolved.status === "failed" || (ids.length > 0 && stateQuery.isError);
  const ready = resolved.status === "done" && !nothing && stateQuery.isSuccess;

  useEffect(() => {
    if (!ready || titleFocused.current) return;
    titleFocused.current = true;
    titleInput.current?.focus();
  }, [ready]);

  const edit = (field: MetadataFieldDto, value: PendingEdit) => setPending((old) => new Map(old).set(field, value));
  const drop = (fields: readonly MetadataFieldDto[]) =>
    setPending((old) => {
      const next = new Map(old);
      for (const field of fields) next.delete(field);
      return next;
    });
  const reloadStates = () => void client.invalidateQueries({ queryKey: queryKeys.metadata.all() });

  const save = async () => {
    setBusy(true);
    try {
      await metadataApi.set(
        ids,
        [...pending].map(([field, value]) => pendingToEdit(field, value)),
      );
      onClose();
    } catch (error) {
      presentError(error, { key: `${prefix}.failed_save` });
    } finally {
      reloadStates();
      setBusy(false);
    }
  };

  const revert = async (fields: MetadataFieldDto[] | null) => {
    setBusy(true);
    try {
      await metadataApi.clear(ids, fields);
      drop(fields ?? states.filter((state) => state.overridden > 0).map((state) => state.field));
    } catch (error) {
      presentError(error, { key: `${prefix}.failed_revert` });
    } finally {
      reloadStates();
      setBusy(false);
    }
  };

  const retry = () => {
    if (resolved.status === "failed") resolved.retry();
    else void stateQuery.refetch();
  };

  const allValid = [...pending].every(([field, value]) => invalidReason(field, value) === null);
  const canSave = ready && pending.size > 0 && allValid && !busy;
  const anyOverridden = ready && states.some((state) => state.overridden > 0);

  let body;
  if (failed) body = <LoadFailed onRetry={retry} />;
  else if (nothing) body = <p className="text-sm text-muted-foreground">{t("nothing")}</p>;
  else if (!ready) body = <Loading />;
  else {
    body = (
      <>
        <p data-zuno-part="note" className="text-sm text-muted-foreground">
          {t("note")}
        </p>
        <div className="flex flex-col gap-4">
          {states.map((state) => (
            <MetadataFieldEditor
              key={state.field}
              state={state}
              pending={pending.get(state.field)}
              onEdit={(value) => edit(state.field, value)}
              onRevert={() => void revert([state.field])}
              single={ids.length === 1}
              busy={busy}
              inputRef={state.field === "title" ? titleInput : undefined}
            />
          ))}
        </div>
      </>
    );
  }

  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
    >
      <DialogContent
        zuno="metadata-edit"
        size="lg"
        title={t("title")}
        description={t("description", { count: request.count, formattedCount: formatNumber(request.count) })}
      >
        {body}
        <DialogFooter>
          {anyOverridden && (
            <Button data-zuno-part="revert" variant="outline" className="me-auto" disabled={busy} onClick={() => void revert(null)}>
              {t("revert_all")}
            </Button>
          )}
          <Button variant="ghost" onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button disabled={!canSave} isLoading={busy} onClick={() => void save()}>
            {t("save")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
