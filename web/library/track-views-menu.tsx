// The saved views of the Tracks screen: the two built-in views, the user's own views (each with a
// delete button), and a form that saves the current view under a name, replacing the stored view
// of that name. Replacing and deleting can be undone from their toast; choosing a view hands it
// to the screen, which applies it.
import { Bookmark, Trash2 } from "lucide-react";
import { useId, useRef, useState, type FormEvent } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { IconButton } from "../ui/icon-button";
import { Input } from "../ui/input";
import { Popover, PopoverContent, PopoverTrigger } from "../ui/popover";
import { withUndoToast } from "../ipc/undo-toast";
import { builtInTrackViews, maxTrackViews, maxViewNameLength, storedViewNamed, viewNameKey, type CurrentTrackView, type TrackView } from "./track-views";
import { useTrackViews } from "./use-track-views";

/** What applying a view sets. */
export type AppliedTrackView = Pick<TrackView, "sort" | "dir" | "columns" | "text" | "liked">;

export interface TrackViewsMenuProps {
  current: CurrentTrackView;
  onApply: (view: AppliedTrackView) => void;
}

const undoFailedKey = "components.track_views.undo_failed";
// A failed write is presented by the settings update; nothing more is shown here.
const settled = () => {};

export function TrackViewsMenu({ current, onApply }: TrackViewsMenuProps) {
  const t = useTranslator("components.track_views");
  const { views, stored, canSave, names, save, remove, restore } = useTrackViews();
  const [open, setOpen] = useState(false);
  const [name, setName] = useState("");
  const nameField = useRef<HTMLInputElement>(null);
  const ids = { name: useId(), status: useId(), builtIn: useId() };

  const trimmed = name.trim();
  const exists = trimmed !== "" && names.includes(viewNameKey(trimmed));
  const blocked = !canSave && !exists;
  const statusText = blocked ? t("full", { count: maxTrackViews }) : exists ? t("replace_hint") : "";

  const choose = (view: AppliedTrackView) => {
    setOpen(false);
    onApply(view);
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (trimmed === "" || blocked) return;
    const before = storedViewNamed(stored, trimmed);
    setName("");
    if (before === undefined) {
      save(trimmed, current).catch(settled);
      return;
    }
    const storedName = before.name;
    withUndoToast(() => save(trimmed, current), () => restore(before), {
      message: t("replaced", { name: storedName }),
      undoLabel: t("undo"),
      revertFailedKey: undoFailedKey,
    }).catch(settled);
  };

  const deleteView = (view: TrackView) => {
    const before = stored.find((entry) => entry.id === view.id);
    if (before === undefined) return;
    withUndoToast(() => remove(view.id), () => restore(before), {
      message: t("deleted", { name: view.name }),
      undoLabel: t("undo"),
      revertFailedKey: undoFailedKey,
    }).catch(settled);
    nameField.current?.focus();
  };

  return (
    <span data-zuno="track-views" className="inline-flex">
      <Popover open={open} onOpenChange={setOpen}>
        <PopoverTrigger>
          <Button variant="ghost" size="sm" data-zuno-part="views-button" icon={<Bookmark className="size-4" aria-hidden />}>
            {t("button")}
          </Button>
        </PopoverTrigger>
        <PopoverContent label={t("menu_label")} align="end" className="w-80">
          <div data-zuno="track-views" className="flex flex-col gap-3">
            <div>
              <h3 id={ids.builtIn} className="mb-1 text-xs font-medium uppercase tracking-wide text-muted-foreground">
                {t("built_in_heading")}
              </h3>
              <ul data-zuno-part="built-in-views" aria-labelledby={ids.builtIn} className="flex flex-col">
                {builtInTrackViews.map((view) => (
                  <li key={view.id}>
                    <Button variant="ghost" size="sm" data-zuno-part="view" className="w-full justify-start" onClick={() => choose(view)}>
                      {t(view.label)}
                    </Button>
                  </li>
                ))}
              </ul>
            </div>
            <div>
              <h3 className="mb-1 text-xs font-medium uppercase tracking-wide text-muted-foreground">{t("saved_heading")}</h3>
              {views.length === 0 ? (
                <p className="text-sm text-muted-foreground">{t("saved_empty")}</p>
              ) : (
                <ul data-zuno-part="saved-views" className="flex max-h-60 flex-col overflow-y-auto">
                  {views.map((view) => (
                    <li key={view.id} className="flex items-center gap-1">
                      <Button variant="ghost" size="sm" data-zuno-part="view" className="min-w-0 flex-1 justify-start" onClick={() => choose(view)}>
                        <span className="truncate">{view.name}</span>
                      </Button>
                      <IconButton size="sm" data-zuno-part="view-delete" label={t("delete", { name: view.name })} onClick={() => deleteView(view)}>
                        <Trash2 className="size-4" aria-hidden />
                      </IconButton>
                    </li>
                  ))}
                </ul>
              )}
            </div>
            <form onSubmit={submit} className="flex flex-col gap-1.5 border-t border-border pt-3">
              <label htmlFor={ids.name} className="text-sm font-medium">
                {t("name_label")}
              </label>
              <div className="flex gap-2">
                <Input
                  ref={nameField}
                  id={ids.name}
                  value={name}
                  maxLength={maxViewNameLength}
                  placeholder={t("name_placeholder")}
                  aria-describedby={statusText ? ids.status : undefined}
                  onChange={(event) => setName(event.target.value)}
                />
                <Button type="submit" size="sm" className="h-9" disabled={trimmed === "" || blocked}>
                  {exists ? t("replace") : t("save")}
                </Button>
              </div>
              <p id={ids.status} role="status" className="min-h-4 text-xs text-muted-foreground">
                {statusText}
              </p>
            </form>
          </div>
        </PopoverContent>
      </Popover>
    </span>
  );
}
