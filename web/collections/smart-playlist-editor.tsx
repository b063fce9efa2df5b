// The smart playlist editor: a name (when creating) and presets, the match mode, the rules and
// groups of rules, a limit, the sort, live or snapshot, and the preview. A close with changes
// (against the name and document as first drawn) asks first; a failed save keeps the dialog and
// every edit. Fields hold what the user typed: neither the preview nor a refetch writes into them.
import { useQuery } from "@tanstack/react-query";
import { useEffect, useMemo, useRef, useState, type FormEvent, type KeyboardEvent } from "react";

import { formatNumber } from "../i18n/format-number";
import { hasText, translate, useTranslator } from "../i18n/translate";
import { Switch } from "../shortcuts/switch";
import { Button } from "../ui/button";
import { Chip } from "../ui/chip";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { Input } from "../ui/input";
import { Label } from "../ui/label";
import { Select } from "../ui/select";
import { rootsOptions } from "../settings/library/roots-query";
import type { Match, Preset, SmartRules, SortBy, SortDirection } from "../ipc/generated/wire-types";
import { useLabels } from "./label-queries";
import { playlistApi } from "./playlist-api";
import { playlistNameLimit } from "./playlist-name-dialog";
import { playlistKeys } from "./playlist-queries";
import { SmartPreview } from "./smart-preview";
import { SmartRuleRow, type RuleRowActions } from "./smart-rule-row";
import { useSmartPlaylistActions } from "./smart-playlist-actions";
import {
  addGroup,
  addRule,
  canAddGroup,
  canAddRule,
  emptyDocument,
  firstProblem,
  flatRules,
  fromSmartRules,
  isValidValue,
  maxLimit,
  presetTitleKey,
  removeRule,
  sortDirFor,
  sortKeys,
  toSmartRules,
  updateRule,
  withField,
  withOp,
  type EditDocument,
  type EditEntry,
  type EditRule,
} from "./smart-rules";

const key = (name: string) => `components.smart_playlist.${name}`;

/** A preset's title: its catalogue text, or the key itself for a preset the page does not know. */
export const presetTitle = (preset: Pick<Preset, "key">) => (hasText(presetTitleKey(preset)) ? translate(presetTitleKey(preset)) : preset.key);

export type SmartEditorMode = { mode: "create"; preset: Preset | null } | { mode: "edit"; id: number; name: string };

export interface SmartPlaylistEditorProps {
  request: SmartEditorMode;
  /** The document to start from: the preset's, the stored one, or the empty one. */
  rules: SmartRules;
  onClose: () => void;
}

type FocusTarget = { kind: "rule"; id: number } | { kind: "add" } | null;

const changeText = (name: string, document: EditDocument) => JSON.stringify([name, toSmartRules(document)]);

export function SmartPlaylistEditor({ request, rules, onClose }: SmartPlaylistEditorProps) {
  const t = useTranslator("components.smart_playlist");
  const creating = request.mode === "create";
  const actions = useSmartPlaylistActions();
  const [name, setName] = useState(() => (request.mode === "create" && request.preset ? presetTitle(request.preset) : t("default_name")));
  const [nameTyped, setNameTyped] = useState(false);
  const [document, setDocument] = useState(() => fromSmartRules(rules));
  const [presetKey, setPresetKey] = useState<string | null>(request.mode === "create" ? (request.preset?.key ?? null) : null);
  const [attempted, setAttempted] = useState(false);
  const [prompting, setPrompting] = useState(false);
  const [announcement, setAnnouncement] = useState("");
  const [saving, setSaving] = useState(false);
  const [firstDrawn] = useState(() => changeText(creating ? name : "", document));
  const focusAfterDraw = useRef<FocusTarget>(null);
  const addRuleButton = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLFormElement>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const labels = useLabels();
  const all = flatRules(document.entries);
  const hasRoot = all.some((rule) => rule.field === "root");
  const roots = useQuery({ ...rootsOptions(), enabled: hasRoot });
  const presets = useQuery({ queryKey: playlistKeys.smartPresets(), queryFn: playlistApi.smartPresets, staleTime: Infinity, enabled: creating });
  const rootIds = useMemo(() => (roots.data ? new Set(roots.data.map((root) => root.id)) : null), [roots.data]);
  const context = { rootIds };

  const problem = firstProblem(document, context);
  const problemText = problem === null ? null : problem.kind === "rule" ? t("problem_rule", { position: problem.position }) : t("problem_limit", { max: formatNumber(maxLimit) });
  const wire = toSmartRules(document);
  const documentText = problem === null ? JSON.stringify(wire) : null;
  const trimmedName = name.trim();

  // Focus after the draw that shows the change: the new rule's field select, or "Add rule".
  useEffect(() => {
    const target = focusAfterDraw.current;
    if (target === null) return;
    focusAfterDraw.current = null;
    if (target.kind === "add") addRuleButton.current?.focus();
    else panel.current?.querySelector<HTMLElement>(`[data-rule-id="${target.id}"] [role="combobox"]`)?.focus();
  });

  const added = (result: ReturnType<typeof addRule>) => {
    if (!result) return;
    setDocument((current) => ({ ...current, entries: result.entries }));
    focusAfterDraw.current = { kind: "rule", id: result.ruleId };
    setAnnouncement(t("rule_added", { position: result.position }));
  };

  const on = useMemo<RuleRowActions>(() => {
    const change = (ruleId: number, edit: (rule: EditRule) => EditRule) =>
      setDocument((current) => ({ ...current, entries: updateRule(current.entries, ruleId, edit) }));
    return {
      field: (ruleId, field) => change(ruleId, (rule) => withField(rule, field)),
      op: (ruleId, op) => change(ruleId, (rule) => withOp(rule, op)),
      value: (ruleId, value) => change(ruleId, (rule) => ({ ...rule, value })),
      remove: (ruleId) => {
        setDocument((current) => ({ ...current, entries: removeRule(current.entries, ruleId) }));
        focusAfterDraw.current = { kind: "add" };
        setAnnouncement(translate(key("rule_removed")));
      },
    };
  }, []);

  const choosePreset = (preset: Preset | null) => {
    setPresetKey(preset?.key ?? "");
    setDocument(fromSmartRules(preset?.rules ?? emptyDocument()));
    if (!nameTyped) setName(preset ? presetTitle(preset) : t("default_name"));
  };

  const requestClose = () => {
    if (saving) return;
    if (changeText(creating ? name : "", document) === firstDrawn) onClose();
    else setPrompting(true);
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setAttempted(true);
    if (saving || problem !== null || (creating && trimmedName === "")) return;
    setSaving(true);
    const done = request.mode === "create" ? (await actions.create(trimmedName, wire)) !== null : await actions.update(request.id, wire);
    if (!mounted.current) return;
    setSaving(false);
    if (done) onClose();
  };

  // Enter in a field of the rules or the limit does not submit the form.
  const keepEnter = (event: KeyboardEvent) => {
    if (event.key === "Enter" && event.target instanceof HTMLInputElement) event.preventDefault();
  };

  const positionOf = new Map(all.map((rule, index) => [rule.id, index + 1]));
  const row = (rule: EditRule) => (
    <SmartRuleRow
      key={rule.id}
      rule={rule}
      position={positionOf.get(rule.id) ?? 0}
      invalid={!isValidValue(rule.field, rule.op, rule.value, context)}
      labels={labels.data}
      roots={roots.data}
      on={on}
    />
  );
  const { matchOptions, sortOptions, dirOptions } = useMemo(
    () => ({
      matchOptions: [
        { value: "all", label: t("match_all") },
        { value: "any", label: t("match_any") },
      ],
      sortOptions: sortKeys.map((by) => ({ value: by, label: t(`sorts.${by}`) })),
      dirOptions: [
        { value: "asc", label: t("dir_asc") },
        { value: "desc", label: t("dir_desc") },
      ],
    }),
    [t],
  );
  const group = (entry: Extract<EditEntry, { type: "group" }>) => (
    <fieldset key={entry.id} data-zuno-part="group" className="flex flex-col gap-2 rounded-md border border-border p-3">
      <legend className="flex items-center gap-2 px-1 text-sm">
        <span>{t("group_prefix")}</span>
        <Select
          value={entry.match}
          options={matchOptions}
          aria-label={t("group_match_label")}
          onValueChange={(next) =>
            setDocument((current) => ({ ...current, entries: current.entries.map((item) => (item.id === entry.id && item.type === "group" ? { ...item, match: next as Match } : item)) }))
          }
          className="w-24"
        />
        <span>{t("match_suffix")}</span>
      </legend>
      {entry.rules.map(row)}
      <div>
        <Button size="sm" variant="ghost" disabled={!canAddRule(document.entries)} onClick={() => added(addRule(document.entries, entry.id))}>
          {t("add_rule")}
        </Button>
      </div>
    </fieldset>
  );

  const limitInvalid = document.limitOn && problem?.kind === "limit";
  const setSort = (change: Partial<EditDocument["sort"]>) => setDocument((current) => ({ ...current, sort: { ...current.sort, ...change } }));

  return (
    <Dialog open onOpenChange={(open) => !open && requestClose()}>
      <DialogContent
        zuno="smart-playlist-editor"
        size="lg"
        title={creating ? t("create_title") : t("edit_title", { name: request.mode === "edit" ? request.name : "" })}
        description={t("description")}
        initialFocus={creating ? '[data-zuno-part="name"] input' : '[data-row="match"] [role="combobox"]'}
      >
        <form ref={panel} onSubmit={(event) => void submit(event)} className="flex flex-col gap-4">
          {creating && (
            <div data-zuno-part="name" className="flex flex-col gap-1.5">
              <Label htmlFor="smart-playlist-name">{t("name_label")}</Label>
              <Input
                id="smart-playlist-name"
                value={name}
                maxLength={playlistNameLimit}
                aria-invalid={(attempted && trimmedName === "") || undefined}
                onFocus={(event) => event.target.select()}
                onChange={(event) => {
                  setName(event.target.value);
                  setNameTyped(true);
                }}
              />
              {attempted && trimmedName === "" && <p className="text-xs text-destructive">{t("name_required")}</p>}
            </div>
          )}
          {creating && presets.data && (
            <div data-zuno-part="presets" className="flex flex-wrap items-center gap-2">
              <span className="text-sm text-muted-foreground">{t("start_from")}</span>
              <Chip selected={presetKey === ""} onClick={() => choosePreset(null)}>
                {t("blank")}
              </Chip>
              {presets.data.map((preset) => (
                <Chip key={preset.key} selected={presetKey === preset.key} onClick={() => choosePreset(preset)}>
                  {presetTitle(preset)}
                </Chip>
              ))}
            </div>
          )}
          <div data-row="match" className="flex items-center gap-2 text-sm">
            <span>{t("match_prefix")}</span>
            <Select
              value={document.match}
              options={matchOptions}
              aria-label={t("match_label")}
              onValueChange={(next) => setDocument((current) => ({ ...current, match: next as Match }))}
              className="w-24"
            />
            <span>{t("match_suffix")}</span>
          </div>
          <fieldset data-zuno-part="rules" onKeyDown={keepEnter} className="flex flex-col gap-2">
            <legend className="sr-only">{t("rules_label")}</legend>
            {document.entries.length === 0 && <p className="text-sm text-muted-foreground">{t("no_rules")}</p>}
            {document.entries.map((entry) => (entry.type === "rule" ? row(entry) : group(entry)))}
          </fieldset>
          <div className="flex gap-2">
            <Button ref={addRuleButton} size="sm" variant="outline" disabled={!canAddRule(document.entries)} onClick={() => added(addRule(document.entries))}>
              {t("add_rule")}
            </Button>
            <Button size="sm" variant="outline" disabled={!canAddGroup(document.entries)} onClick={() => added(addGroup(document.entries))}>
              {t("add_group")}
            </Button>
          </div>
          <div data-row="limit" onKeyDown={keepEnter} className="flex flex-wrap items-center gap-2 text-sm">
            <Switch checked={document.limitOn} aria-label={t("limit_label")} onCheckedChange={(limitOn) => setDocument((current) => ({ ...current, limitOn }))} />
            <span>{t("limit_prefix")}</span>
            <Input
              type="number"
              min={1}
              max={maxLimit}
              step={1}
              value={document.limitText}
              disabled={!document.limitOn}
              aria-label={t("limit_value")}
              aria-invalid={limitInvalid || undefined}
              onChange={(event) => {
                const limitText = event.target.value;
                setDocument((current) => ({ ...current, limitText }));
              }}
              className="w-28"
            />
            <span>{t("limit_suffix")}</span>
            {limitInvalid && (
              <span role="alert" className="text-xs text-destructive">
                {t("problem_limit", { max: formatNumber(maxLimit) })}
              </span>
            )}
          </div>
          <div data-zuno-part="sort" className="flex flex-wrap items-center gap-2 text-sm">
            <span>{t("sort_label")}</span>
            <Select
              value={document.sort.by}
              options={sortOptions}
              aria-label={t("sort_label")}
              onValueChange={(next) => setSort({ by: next as SortBy, dir: sortDirFor(next as SortBy) })}
              className="w-40"
            />
            <Select
              value={document.sort.dir}
              options={dirOptions}
              aria-label={t("dir_label")}
              onValueChange={(next) => setSort({ dir: next as SortDirection })}
              className="w-36"
            />
          </div>
          <div data-row="live" className="flex items-start gap-3 text-sm">
            <Switch checked={document.sort.live} aria-label={t("live_label")} onCheckedChange={(live) => setSort({ live })} />
            <div className="flex flex-col gap-0.5">
              <span>{t("live_label")}</span>
              <span className="text-xs text-muted-foreground">{t(document.sort.live ? "live_on_hint" : "live_off_hint")}</span>
            </div>
          </div>
          <SmartPreview documentText={documentText} problem={problemText} />
          <p role="status" className="sr-only">
            {announcement}
          </p>
          {/* Keyed apart: a button that stayed in place could turn into the submit button under the
              click that swaps the footers, and that click would then save. */}
          <DialogFooter>
            {prompting ? (
              <>
                <p key="prompt" className="mr-auto self-center text-sm">
                  {t("discard_prompt")}
                </p>
                <Button key="keep" variant="outline" autoFocus onClick={() => setPrompting(false)}>
                  {t("keep_editing")}
                </Button>
                <Button key="discard" variant="destructive" onClick={onClose}>
                  {t("discard")}
                </Button>
              </>
            ) : (
              <>
                <Button key="cancel" variant="outline" onClick={requestClose}>
                  {t("cancel")}
                </Button>
                <Button key="submit" type="submit" disabled={problem !== null || saving} isLoading={saving}>
                  {creating ? t("create") : t("save")}
                </Button>
              </>
            )}
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
