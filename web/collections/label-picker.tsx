// Putting labels on a set of items: one row per label, checked when every item carries it and
// indeterminate when only some do; a toggle puts the label on all of them or takes it off all.
// A new label made here takes the next colour and goes on every item. Changes are saved as they
// are made, one at a time.
import { useEffect, useId, useRef, useState, type FormEvent } from "react";

import { useTranslator } from "../i18n/translate";
import { presentError } from "../ipc/present-error";
import { Button } from "../ui/button";
import { Checkbox } from "../ui/checkbox";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { Input } from "../ui/input";
import { Skeleton } from "../ui/skeleton";
import { useLabelActions } from "./label-actions";
import { nextLabelColor } from "./label-colors";
import { LabelDot } from "./label-dot";
import type { LabelPickerRequest } from "./label-picker-store";
import { useLabels, useLabelUsage, usageCounts } from "./label-queries";
import type { LabelDto } from "../ipc/generated/wire-types";

const nameLimit = 40;

interface Resolution {
  request: LabelPickerRequest;
  attempt: number;
  ids: number[] | null;
}

/** The request's item ids, resolved once per attempt; null while resolving or after a failure. */
function useResolvedIds(request: LabelPickerRequest, attempt: number): { ids: number[] | null; failed: boolean } {
  const [resolution, setResolution] = useState<Resolution | null>(null);
  useEffect(() => {
    // A result that arrives after the picker closed (or retried) is dropped.
    let live = true;
    request.resolve().then(
      (ids) => {
        if (live) setResolution({ request, attempt, ids });
      },
      (error: unknown) => {
        if (!live) return;
        presentError(error, { key: "components.labels.failed_assign" });
        setResolution({ request, attempt, ids: null });
      },
    );
    return () => {
      live = false;
    };
  }, [request, attempt]);
  const current = resolution?.request === request && resolution.attempt === attempt ? resolution : null;
  return { ids: current?.ids ?? null, failed: current !== null && current.ids === null };
}

export interface LabelPickerProps {
  request: LabelPickerRequest;
  onClose: () => void;
}

export function LabelPicker({ request, onClose }: LabelPickerProps) {
  const t = useTranslator("components.labels.picker");
  const actions = useLabelActions();
  const [attempt, setAttempt] = useState(0);
  const resolved = useResolvedIds(request, attempt);
  const ids = resolved.ids;
  const labels = useLabels();
  const usage = useLabelUsage(request.target, ids ?? []);
  const [saving, setSaving] = useState(false);
  const savingNow = useRef(false);
  const [name, setName] = useState("");

  const failed = resolved.failed || labels.isError || usage.isError;
  const usageReady = ids !== null && (ids.length === 0 || usage.data !== undefined);
  const loading = !failed && (labels.data === undefined || !usageReady);
  const counts = usageCounts((ids?.length ?? 0) > 0 ? (usage.data ?? []) : []);
  const total = ids?.length ?? 0;

  // One change at a time: the boxes are disabled and further toggles ignored until it settles.
  const exclusive = async (change: (resolvedIds: number[]) => Promise<unknown>) => {
    if (savingNow.current || ids === null) return;
    savingNow.current = true;
    setSaving(true);
    try {
      await change(ids);
    } finally {
      savingNow.current = false;
      setSaving(false);
    }
  };

  const toggle = (label: LabelDto) =>
    exclusive((items) => {
      const onAll = total > 0 && counts.get(label.id) === total;
      return actions.assign(request.target, items, onAll ? [] : [label.id], onAll ? [label.id] : []);
    });

  const trimmed = name.trim();
  const create = (event: FormEvent) => {
    event.preventDefault();
    if (trimmed === "") return;
    void exclusive(async (items) => {
      const created = await actions.create(trimmed, nextLabelColor(labels.data?.length ?? 0));
      if (!created) return;
      setName("");
      await actions.assign(request.target, items, [created.id], []);
    });
  };

  const retry = () => {
    setAttempt((previous) => previous + 1);
    void labels.refetch();
    if ((ids?.length ?? 0) > 0) void usage.refetch();
  };

  const list = labels.data ?? [];
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent zuno="label-picker" size="sm" title={t("title")} description={t("description", { count: request.count })}>
        {failed ? (
          <div role="alert" className="flex flex-col items-start gap-2 text-sm">
            <p>{t("load_failed")}</p>
            <Button variant="outline" size="sm" onClick={retry}>
              {t("retry")}
            </Button>
          </div>
        ) : loading ? (
          <div role="status" aria-busy="true" aria-label={t("loading")} className="flex flex-col gap-2">
            <Skeleton className="h-8" />
            <Skeleton className="h-8" />
          </div>
        ) : list.length === 0 ? (
          <p data-zuno-part="empty" className="text-sm text-muted-foreground">
            {t("none_yet")}
          </p>
        ) : (
          <ul aria-label={t("list_label")} className="-mx-1 flex max-h-64 flex-col gap-0.5 overflow-y-auto px-1">
            {list.map((label) => (
              <LabelRow key={label.id} label={label} count={counts.get(label.id) ?? 0} total={total} disabled={saving} onToggle={() => void toggle(label)} />
            ))}
          </ul>
        )}
        <form onSubmit={create} className="flex items-center gap-2">
          <Input
            value={name}
            maxLength={nameLimit}
            onChange={(event) => setName(event.target.value)}
            aria-label={t("new_label")}
            placeholder={t("new_placeholder")}
            className="flex-1"
          />
          <Button type="submit" variant="secondary" disabled={trimmed === "" || ids === null || saving}>
            {t("add")}
          </Button>
        </form>
        <DialogFooter>
          <Button onClick={onClose}>{t("done")}</Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

interface LabelRowProps {
  label: LabelDto;
  count: number;
  total: number;
  disabled: boolean;
  onToggle: () => void;
}

function LabelRow({ label, count, total, disabled, onToggle }: LabelRowProps) {
  const t = useTranslator("components.labels.picker");
  const someId = useId();
  const all = total > 0 && count === total;
  const some = count > 0 && count < total;
  return (
    <li data-zuno-part="label-row" className="flex items-center gap-3 rounded-md px-2 py-1.5 hover:bg-accent">
      <label className="flex min-w-0 flex-1 cursor-pointer items-center gap-3 text-sm">
        <Checkbox checked={all} indeterminate={some} disabled={disabled} onCheckedChange={onToggle} aria-describedby={some ? someId : undefined} />
        <LabelDot color={label.color} />
        <span className="truncate">{label.name}</span>
      </label>
      {some && (
        <span id={someId} className="shrink-0 text-xs text-muted-foreground">
          {t("some", { count, total })}
        </span>
      )}
    </li>
  );
}
