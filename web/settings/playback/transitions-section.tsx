// Track transitions: three cards (a radio group) stored in two playback keys, and while Crossfade
// is chosen a panel with its length and the same-album choice. The panel stays in the page but
// is inert while collapsed, so Tab passes it by. A failed save reads as the generic error.
import { useId } from "react";

import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { genericErrorKey, presentError } from "../../ipc/present-error";
import { Checkbox } from "../../ui/checkbox";
import { cn } from "../../ui/cn";
import { Slider } from "../../ui/slider";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import {
  fadeDurationMaxMs,
  fadeDurationMinMs,
  fadeDurationStepMs,
  shownTransitionMode,
  transitionKeys,
  transitionModes,
  type TransitionMode,
} from "./transition-mode";
import { useFadeDuration } from "./use-fade-duration";

const prefix = "components.playback_transition_settings";

const presentGeneric = (error: unknown) => void presentError(error, { key: genericErrorKey });

const seconds = (ms: number) => formatNumber(ms / 1000, { style: "unit", unit: "second", unitDisplay: "short", minimumFractionDigits: 1, maximumFractionDigits: 1 });

export function TransitionsSection() {
  const t = useTranslator(prefix);
  const playback = useSettingsGroup("playback", prefix, { showPending: false, onFailure: presentGeneric });
  const { save } = playback;
  const fade = useFadeDuration(playback.value?.fadeDurationMs, (fadeDurationMs) => save({ fadeDurationMs }));
  const group = useId();
  if (!playback.loaded || playback.value === undefined) return null;
  const mode = shownTransitionMode(playback.value);

  const choose = (next: TransitionMode) => {
    // A length still waiting for its timer goes in the same write.
    const waiting = fade.take();
    save({ ...transitionKeys(next), ...(waiting === undefined ? {} : { fadeDurationMs: waiting }) });
  };

  const open = mode === "fade";
  return (
    <SettingsSection id="transitions">
      <div role="radiogroup" aria-labelledby={`${group}-title`} className="grid grid-cols-3 gap-3 py-3">
        <span id={`${group}-title`} className="sr-only">
          {t("section_title")}
        </span>
        {transitionModes.map((each) => (
          <label
            key={each}
            className={cn(
              "cursor-pointer rounded-lg border p-3 transition-colors focus-within:ring-2 focus-within:ring-ring hover:bg-accent",
              each === mode ? "border-primary bg-primary/5" : "border-border",
            )}
          >
            <input
              type="radio"
              name={group}
              value={each}
              checked={each === mode}
              onChange={() => choose(each)}
              aria-labelledby={`${group}-${each}`}
              aria-describedby={`${group}-${each}-description`}
              className="sr-only"
            />
            <span id={`${group}-${each}`} className="block font-medium">
              {t(`options.${each}.title`)}
            </span>
            <span id={`${group}-${each}-description`} className="mt-1 block text-xs text-muted-foreground">
              {t(`options.${each}.description`)}
            </span>
          </label>
        ))}
      </div>
      <div
        inert={!open}
        aria-hidden={!open || undefined}
        className={cn("grid transition-[grid-template-rows] duration-(--duration)", open ? "grid-rows-[1fr]" : "grid-rows-[0fr]")}
      >
        <div className="min-h-0 space-y-4 overflow-hidden">
          <div className="space-y-2 pt-3">
            <div className="flex items-center justify-between text-sm">
              <span id={`${group}-duration`} className="font-medium">
                {t("fade_duration_label")}
              </span>
              <span className="tabular-nums text-muted-foreground">{seconds(fade.shown)}</span>
            </div>
            <Slider
              aria-label={t("fade_duration_label")}
              ariaValueText={seconds(fade.shown)}
              value={fade.shown}
              min={fadeDurationMinMs}
              max={fadeDurationMaxMs}
              step={fadeDurationStepMs}
              onValueChange={fade.move}
            />
          </div>
          <label className="flex items-center gap-2 pb-3 text-sm">
            <Checkbox checked={playback.value.crossfadeSameAlbum ?? false} onCheckedChange={(crossfadeSameAlbum) => save({ crossfadeSameAlbum })} />
            {t("crossfade_same_album_label")}
          </label>
        </div>
      </div>
    </SettingsSection>
  );
}
