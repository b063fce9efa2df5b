// The editor of one user stylesheet: the file as the core reads it, the unsaved text (kept here
// and never replaced by a refetch while it differs from the file), the text surface with its
// line-number gutter, the checker's report (once typing pauses, so keys stay smooth) and Save / Revert.
// Ctrl+S or Cmd+S in the text saves. The surface keeps what is typed itself and is given the file
// only while there is no unsaved text (the file loaded, read again or reverted to). A key stays in
// the surface's own update: the unsaved document is held as the surface gives it, joined into one
// string only for the checker and the save, and the editor draws again only when what it shows
// changes (the unsaved mark, the save's result, the checker's report).
import { useQuery, useQueryClient } from "@tanstack/react-query";
import type { Text } from "@codemirror/state";
import { lazy, Suspense, useDeferredValue, useEffect, useId, useLayoutEffect, useMemo, useRef, useState } from "react";

import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import type { UserCssFile, UserCssScope } from "../../ipc/generated/wire-types";
import { queryKeys } from "../../ipc/query-keys";
import { checkUserCss, userCssByteLimit, utf8Length, type UserCssIssue } from "../../theming/user-css-check";
import { userCssApi, userCssFileOptions } from "../../theming/user-css-snapshot";
import { Button } from "../../ui/button";
import { sameText } from "./editor-text";

const prefix = "components.user_css_settings";
const shownIssues = 8;
const problemKeys: Partial<Record<UserCssFile["status"], string>> = {
  too_large: "status_too_large",
  invalid_text: "status_invalid_text",
  unreadable: "status_unreadable",
};
const issueKeys: Record<UserCssIssue["kind"], string> = {
  "unmatched-close": "lint_unmatched_close",
  "unclosed-block": "lint_unclosed_block",
  "unclosed-comment": "lint_unclosed_comment",
  "unclosed-string": "lint_unclosed_string",
  "remote-url": "lint_remote_url",
  import: "lint_import",
};

type SaveResult = "none" | "saved" | "failed";

const kib = (bytes: number) => formatNumber(bytes / 1024, { maximumFractionDigits: 1 });

// How long typing pauses before the checker reads the text again: over a long stylesheet its run
// takes a few milliseconds, which between keys would push the next frame back.
const checkPauseMs = 60;

// The text surface comes with its own chunk, loaded when an editor first shows.
const CssCodeView = lazy(() => import("./css-code-view"));

export function UserCssEditor({ scope, themeId }: { scope: UserCssScope; themeId: string | null }) {
  const t = useTranslator(prefix);
  const client = useQueryClient();
  const file = useQuery(userCssFileOptions(scope, themeId));
  // The unsaved document (null without one), whether there is one and whether it differs from
  // the file: a key changes the two flags only when they change, so it draws nothing else here.
  const draft = useRef<Text | null>(null);
  const [edited, setEdited] = useState(false);
  const [differs, setDiffers] = useState(false);
  const [saving, setSaving] = useState(false);
  const [result, setResult] = useState<SaveResult>("none");
  const lintId = useId();

  const status = file.data?.status;
  const fileText = status === "ok" ? (file.data?.text ?? "") : "";
  // The file as the newest render read it, for the surface's edits.
  const currentFile = useRef(fileText);

  // The text the checker reads: the unsaved text, else the file, as it stood when typing last paused
  // for `checkPauseMs`.
  const [settled, setSettled] = useState(fileText);
  const settleTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const settleLater = (read: () => string) => {
    clearTimeout(settleTimer.current);
    settleTimer.current = setTimeout(() => setSettled(read()), checkPauseMs);
  };
  useEffect(() => () => clearTimeout(settleTimer.current), []);
  // Without unsaved text the checker follows the file; a pending check of text just reverted or
  // saved is dropped.
  useEffect(() => {
    if (edited) return;
    if (settled !== fileText) settleLater(() => fileText);
    else clearTimeout(settleTimer.current);
  }, [edited, fileText, settled]);
  // A file read again while there is unsaved text: whether that text still differs from it.
  useLayoutEffect(() => {
    currentFile.current = fileText;
    if (draft.current) setDiffers(!sameText(draft.current, fileText));
  }, [fileText]);

  const deferred = useDeferredValue(settled);
  const check = useMemo(() => checkUserCss(deferred), [deferred]);
  const dirty = edited && differs;
  const loaded = file.isSuccess;
  const writable = loaded && (status === "ok" || status === "missing");
  const canSave = dirty && writable && !check.tooLarge && !saving;

  const edit = (doc: Text) => {
    draft.current = doc;
    setEdited(true);
    setDiffers(!sameText(doc, currentFile.current));
    setResult("none");
    settleLater(() => doc.toString());
  };

  const save = async () => {
    const doc = draft.current;
    if (!canSave || doc === null) return;
    const saved = doc.toString();
    // The check may lag the text: the size is taken again from what is saved.
    if (utf8Length(saved) > userCssByteLimit) return;
    setSaving(true);
    try {
      await userCssApi.save(scope, saved);
      client.setQueryData(queryKeys.themes.userCssFile(scope, themeId), { status: saved === "" ? "missing" : "ok", text: saved } satisfies UserCssFile);
      // Keys typed while the save ran stay unsaved.
      if (draft.current && sameText(draft.current, saved)) {
        draft.current = null;
        setEdited(false);
      }
      setResult("saved");
      void client.invalidateQueries({ queryKey: queryKeys.themes.userCssAll() });
      void client.invalidateQueries({ queryKey: queryKeys.themes.userCssFileAll() });
    } catch {
      setResult("failed");
    } finally {
      setSaving(false);
    }
  };

  const problem = status ? problemKeys[status] : undefined;
  const extra = check.issues.length - shownIssues;
  return (
    <div data-zuno="user-css-editor" data-scope={scope} className="space-y-2">
      {file.isError && (
        <div data-zuno-part="file-problem" role="alert" className="flex items-center gap-3 rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm">
          <span className="flex-1">{t("read_failed")}</span>
          <Button size="sm" variant="outline" onClick={() => void file.refetch()}>
            {t("retry")}
          </Button>
        </div>
      )}
      {problem && (
        <p data-zuno-part="file-problem" role="alert" className="rounded-md border border-warning/40 bg-warning/10 px-3 py-2 text-sm">
          {t(problem)}
        </p>
      )}
      <div data-zuno-part="editor" className="flex h-80 overflow-hidden rounded-md border border-input bg-background focus-within:ring-2 focus-within:ring-ring">
        <Suspense fallback={null}>
          <CssCodeView
            text={fileText}
            showText={!edited}
            disabled={!loaded}
            label={t(scope === "global" ? "editor_label_global" : "editor_label_theme")}
            describedBy={lintId}
            onEdit={edit}
            onSave={() => void save()}
          />
        </Suspense>
      </div>
      <div data-zuno-part="lint" id={lintId} className="space-y-1 text-sm" aria-live="off">
        <p className={check.tooLarge ? "text-destructive" : "text-muted-foreground"}>
          {t("size", { used: kib(check.bytes), max: 512 })}
          {check.tooLarge && ` ${t("too_large")}`}
        </p>
        {check.issues.length === 0 ? (
          <p className="text-muted-foreground">{t("lint_clean")}</p>
        ) : (
          <ul className="space-y-0.5 text-warning">
            {check.issues.slice(0, shownIssues).map((issue) => (
              <li key={`${issue.line}:${issue.kind}`}>{t(issueKeys[issue.kind], { line: issue.line })}</li>
            ))}
            {extra > 0 && <li>{t("lint_more", { count: extra })}</li>}
          </ul>
        )}
      </div>
      <div data-zuno-part="options" className="flex items-center gap-2">
        <Button size="sm" disabled={!canSave} isLoading={saving} onClick={() => void save()}>
          {t("save")}
        </Button>
        <Button
          size="sm"
          variant="outline"
          disabled={!dirty}
          onClick={() => {
            draft.current = null;
            setEdited(false);
            setResult("none");
          }}
        >
          {t("revert")}
        </Button>
        <span data-zuno-part="state" className="text-sm text-muted-foreground">
          {dirty ? t("unsaved") : result === "saved" ? t("saved") : null}
        </span>
        {result === "failed" && (
          <span role="alert" className="text-sm text-destructive">
            {t("save_failed")}
          </span>
        )}
      </div>
    </div>
  );
}
