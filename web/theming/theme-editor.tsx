// The theme editor: a deep copy of the base theme edited field by field (every field the core
// sent, known here or not, goes back unchanged), a live preview of it on its own element, and the
// contrast issues on the summary and on each field. The rest of the page keeps the active theme
// until the theme is saved.
import { useQueryClient } from "@tanstack/react-query";
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";

import { useTranslator, type Translate } from "../i18n/translate";
import type { Theme } from "../ipc/generated/wire-types";
import { genericErrorKey, presentError } from "../ipc/present-error";
import { Switch } from "../shortcuts/switch";
import { Button } from "../ui/button";
import { Select } from "../ui/select";
import { Slider } from "../ui/slider";
import { toast } from "../ui/toast-store";
import { SettingRow } from "../settings/setting-row";
import { ColorField, sameIssues, type LabelledIssue } from "./color-field";
import { colorGroups, colorLabel } from "./color-groups";
import { contrastIssues, issuesByField } from "./contrast-issues";
import { radiusLabelValue, radiusMax, radiusMin, radiusStep, radiusToSlider, sliderToRadius } from "./radius";
import { activateTheme, reloadThemeCatalog, themeApi } from "./theme-api";
import { themeIdFromName } from "./theme-id";
import { ThemePreview } from "./theme-preview";
import type { EditorRequest } from "./theme-requests";

const prefix = "components.theme_builder";
const nameLimit = 64;
const noIssues: readonly LabelledIssue[] = [];

export interface ThemeEditorProps {
  request: EditorRequest;
  /** Ids of the catalogue, which a new theme's id must not take. */
  takenIds: readonly string[];
  onDirtyChange: (dirty: boolean) => void;
  onCancel: () => void;
  onClose: () => void;
}

export function ThemeEditor({ request, takenIds, onDirtyChange, onCancel, onClose }: ThemeEditorProps) {
  const t = useTranslator(prefix);
  const tAll = useTranslator();
  const client = useQueryClient();
  const [starting] = useState(() => structuredClone(request.base));
  const [working, setWorking] = useState<Theme>(() => structuredClone(request.base));
  const [startingName] = useState(() => request.initialName ?? request.base.name);
  const [name, setName] = useState(startingName);
  const [saving, setSaving] = useState(false);
  const nameField = useRef<HTMLInputElement>(null);

  const startingJson = useMemo(() => JSON.stringify(starting), [starting]);
  const dirty = name !== startingName || JSON.stringify(working) !== startingJson;
  useEffect(() => onDirtyChange(dirty), [dirty, onDirtyChange]);

  useLayoutEffect(() => {
    const field = nameField.current;
    if (!field) return;
    field.focus({ preventScroll: true });
    field.scrollIntoView({ block: "nearest" });
  }, []);

  const change = useCallback((patch: (theme: Theme) => Theme) => setWorking((current) => patch(current)), []);
  const setColor = useCallback(
    (token: string, value: string) => change((theme) => ({ ...theme, colors: { ...theme.colors, [token]: value } })),
    [change],
  );

  // The fields' labels, looked up once rather than on every colour change.
  const labels = useMemo(() => new Map(colorGroups.flatMap((group) => group.tokens).map((token) => [token, colorLabel(tAll, token)])), [tAll]);
  const issues = useMemo(() => contrastIssues(working.colors as unknown as Record<string, unknown>), [working.colors]);
  const fieldIssues = useMemo(() => {
    const labelled = new Map<string, LabelledIssue[]>();
    for (const [token, list] of issuesByField(issues))
      labelled.set(
        token,
        list.map((issue) => ({ ...issue, againstLabel: labels.get(issue.against) ?? colorLabel(tAll, issue.against) })),
      );
    return labelled;
  }, [issues, labels, tAll]);

  const blank = name.trim() === "";
  const save = async () => {
    const trimmed = name.trim();
    if (trimmed === "" || saving) return;
    const id = request.mode === "edit" ? request.base.id : themeIdFromName(trimmed, takenIds);
    setSaving(true);
    try {
      const saved = await themeApi.save({ ...working, id, name: trimmed });
      await reloadThemeCatalog(client);
      if (request.mode === "create") await activateTheme(client, saved).catch((error: unknown) => presentError(error, { key: genericErrorKey }));
      toast(t("toast_save_success"));
      setSaving(false);
      onClose();
    } catch (error) {
      setSaving(false);
      presentError(error, { key: `${prefix}.toast_save_error` });
    }
  };

  const colors = working.colors as unknown as Record<string, string>;
  const radius = radiusToSlider(working.radius);
  const baseSize = working.typography?.base_size ?? 16;
  return (
    // The preview stands beside the fields only when the editor itself is wide enough for both
    // (not the window: the side panel and the settings list take their share of it); otherwise it
    // comes under them.
    <div data-zuno="theme-builder" data-mode={request.mode} className="@container flex flex-col gap-6 py-3">
      <div className="flex flex-col gap-3">
        <div>
          <h3 className="font-display text-base font-semibold">{t(request.mode === "edit" ? "header_title_edit" : "header_title")}</h3>
          <p className="text-sm text-muted-foreground">{t("header_subtitle")}</p>
        </div>
        <div className="flex flex-wrap items-end gap-3">
          <label className="flex min-w-60 flex-1 flex-col gap-1.5 text-sm font-medium">
            {t("name_label")}
            <input
              ref={nameField}
              type="text"
              value={name}
              maxLength={nameLimit}
              placeholder={t("input_placeholder")}
              aria-invalid={blank || undefined}
              onChange={(event) => setName(event.target.value)}
              className="h-9 rounded-md border border-input bg-background px-3 text-sm font-normal outline-none focus:ring-2 focus:ring-ring aria-invalid:border-destructive"
            />
          </label>
          <Button variant="outline" onClick={onCancel} disabled={saving}>
            {t("cancel_button")}
          </Button>
          <Button disabled={blank || saving} isLoading={saving} onClick={() => void save()}>
            {t("save_button")}
          </Button>
        </div>
      </div>
      <div className="grid gap-6 @3xl:grid-cols-[minmax(0,1fr)_minmax(0,22rem)]">
        <div className="flex min-w-0 flex-col gap-6">
          <LookAndFeel
            t={t}
            appearance={working.appearance}
            density={working.density}
            radius={radius}
            baseSize={baseSize}
            shadows={working.shadows}
            accent={working.artwork_accent}
            change={change}
          />
          {colorGroups.map((group) => (
            <ColorGroupCard
              key={group.id}
              group={group}
              tAll={tAll}
              labels={labels}
              values={group.tokens.map((token) => colors[token] ?? "")}
              issues={group.tokens.map((token) => fieldIssues.get(token) ?? noIssues)}
              onChange={setColor}
            />
          ))}
        </div>
        <div className="flex flex-col gap-3 @3xl:sticky @3xl:top-4 @3xl:self-start">
          <h4 className="font-medium">{t("preview_title")}</h4>
          <ThemePreview theme={working} />
          <p data-zuno-part="contrast-summary" role="status" className="text-sm text-muted-foreground">
            {issues.length === 0 ? t("contrast_ok") : t("contrast_issues", { count: issues.length })}
          </p>
        </div>
      </div>
    </div>
  );
}

interface ColorGroupCardProps {
  group: (typeof colorGroups)[number];
  tAll: Translate;
  labels: ReadonlyMap<string, string>;
  /** The group's colours and their fields' issues, token by token. */
  values: readonly string[];
  issues: readonly (readonly LabelledIssue[])[];
  onChange: (token: string, value: string) => void;
}

/** The same colours, and for each field the same issues: a group a colour change left alone. */
const sameGroup = (a: ColorGroupCardProps, b: ColorGroupCardProps) =>
  a.group === b.group &&
  a.tAll === b.tAll &&
  a.labels === b.labels &&
  a.onChange === b.onChange &&
  a.values.every((value, i) => value === b.values[i]) &&
  a.issues.every((list, i) => sameIssues(list, b.issues[i]!));

// One card of colour fields, drawn again only when one of its own colours or issues changes.
const ColorGroupCard = memo(function ColorGroupCard({ group, tAll, labels, values, issues, onChange }: ColorGroupCardProps) {
  return (
    // Two fields a line once the card has room for two whole ones (a swatch and a hex field each).
    <div data-zuno-part="color-group" data-group={group.id} className="@container flex flex-col gap-3 rounded-lg border border-border p-4">
      <div>
        <h4 className="font-medium">{tAll(`constants.color_groups.${group.id}.title`)}</h4>
        <p className="text-sm text-muted-foreground">{tAll(`constants.color_groups.${group.id}.desc`)}</p>
      </div>
      <div className="grid gap-4 @min-[22.5rem]:grid-cols-2">
        {group.tokens.map((token, i) => (
          <ColorField key={token} token={token} label={labels.get(token) ?? token} value={values[i]!} issues={issues[i]!} onChange={onChange} />
        ))}
      </div>
    </div>
  );
}, sameGroup);

interface LookAndFeelProps {
  t: Translate;
  appearance: Theme["appearance"];
  density: Theme["density"];
  radius: number;
  baseSize: number;
  shadows: boolean;
  accent: Theme["artwork_accent"];
  change: (patch: (theme: Theme) => Theme) => void;
}

// Its own values only, so a colour change does not draw it again.
const LookAndFeel = memo(function LookAndFeel({ t, appearance, density, radius, baseSize, shadows, accent, change }: LookAndFeelProps) {
  const options = (keys: readonly string[], key: string) => keys.map((value) => ({ value, label: t(`${key}_${value}`) }));
  const select = (label: string, value: string, list: { value: string; label: string }[], write: (value: string) => void) => (
    <SettingRow label={t(`${label}_label`)} description={t(`${label}_hint`)}>
      {({ id, describedBy }) => <Select id={id} aria-describedby={describedBy} value={value} options={list} onValueChange={write} className="w-44" />}
    </SettingRow>
  );
  return (
    <div data-zuno-part="basics" className="flex flex-col rounded-lg border border-border p-4">
      <h4 className="font-medium">{t("basics_title")}</h4>
      <p className="text-sm text-muted-foreground">{t("basics_desc")}</p>
      <div className="mt-2 divide-y divide-border">
        {select("appearance", appearance, options(["dark", "light"], "appearance"), (appearance) =>
          change((current) => ({ ...current, appearance: appearance as Theme["appearance"] })),
        )}
        {select("density", density, options(["compact", "comfortable", "spacious"], "density"), (density) =>
          change((current) => ({ ...current, density: density as Theme["density"] })),
        )}
        <SettingRow label={t("radius_label")} description={t("radius_hint")}>
          {({ describedBy }) => (
            <div className="flex w-56 items-center gap-3" aria-describedby={describedBy}>
              <Slider
                aria-label={t("radius_label")}
                value={radius}
                min={radiusMin}
                max={radiusMax}
                step={radiusStep}
                ariaValueText={t("radius_value", { value: radiusLabelValue(radius) })}
                onValueChange={(value) => change((current) => ({ ...current, radius: sliderToRadius(value) }))}
                className="flex-1"
              />
              <span className="w-20 text-right text-sm tabular-nums">{t("radius_value", { value: radiusLabelValue(radius) })}</span>
            </div>
          )}
        </SettingRow>
        <SettingRow label={t("base_size_label")} description={t("base_size_hint")}>
          {() => (
            <div className="flex w-56 items-center gap-3">
              <Slider
                aria-label={t("base_size_label")}
                value={baseSize}
                min={12}
                max={20}
                step={1}
                ariaValueText={t("base_size_value", { value: baseSize })}
                onValueChange={(value) => change((current) => ({ ...current, typography: { ...current.typography, base_size: value } }))}
                className="flex-1"
              />
              <span className="w-16 text-right text-sm tabular-nums">{t("base_size_value", { value: baseSize })}</span>
            </div>
          )}
        </SettingRow>
        <SettingRow label={t("shadows_label")} description={t("shadows_hint")}>
          {({ id, describedBy }) => (
            <Switch id={id} aria-describedby={describedBy} checked={shadows} onCheckedChange={(shadows) => change((current) => ({ ...current, shadows }))} />
          )}
        </SettingRow>
        {select("artwork_accent", accent, options(["off", "subtle", "strong"], "artwork_accent"), (accent) =>
          change((current) => ({ ...current, artwork_accent: accent as Theme["artwork_accent"] })),
        )}
      </div>
    </div>
  );
});
