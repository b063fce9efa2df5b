// The Now Playing background: the cover, a picture of the user's own or none, and how it is
// blurred, faded and saturated. The picture is chosen through the core's own dialog, which keeps
// a copy; the page shows it only through the program's scheme. A cancelled dialog changes
// nothing; a failure keeps the previous picture and type.
import { Check } from "lucide-react";
import { useStore } from "zustand";

import { formatNumber } from "../../i18n/format-number";
import { useTranslator } from "../../i18n/translate";
import { backgroundStore, type BackgroundType } from "../../now-playing/background-store";
import { Button } from "../../ui/button";
import { zunoSchemeUrl } from "../../ui/cover-url";
import { Slider } from "../../ui/slider";
import { SettingsSection } from "../settings-section";
import { ChoiceCards } from "./choice-cards";

const prefix = "components.background_settings";

const types: readonly BackgroundType[] = ["cover", "custom", "none"];

interface Adjustment {
  key: "blur" | "opacity" | "saturation";
  max: number;
  unit: string;
  badge: (value: number) => string | undefined;
}

const adjustments: readonly Adjustment[] = [
  { key: "blur", max: 100, unit: "px", badge: () => undefined },
  { key: "opacity", max: 100, unit: "%", badge: (value) => (value === 0 ? "invisible" : undefined) },
  { key: "saturation", max: 200, unit: "%", badge: (value) => (value === 100 ? "original" : value === 0 ? "black_and_white" : undefined) },
];

const setters = {
  blur: (value: number) => backgroundStore.getState().setBlur(value),
  opacity: (value: number) => backgroundStore.getState().setOpacity(value),
  saturation: (value: number) => backgroundStore.getState().setSaturation(value),
};

export function BackgroundSection() {
  const t = useTranslator(prefix);
  const background = useStore(backgroundStore);
  const imageId = background.customImageId;
  return (
    <SettingsSection id="background" skipOffscreen>
      <ChoiceCards
        label={t("section_title")}
        value={background.type}
        cards={types.map((type) => ({ value: type, title: t(`type_${type}`) }))}
        onChoose={background.setType}
      />
      {background.type === "custom" && (
        <div className="flex items-center gap-3 py-3">
          {imageId !== null ? (
            <>
              <img data-zuno-part="preview" src={zunoSchemeUrl("background", imageId)} alt={t("preview_alt")} className="h-16 w-28 rounded-md border border-border object-cover" />
              <span className="flex flex-1 items-center gap-1 text-sm">
                <Check aria-hidden="true" className="size-4 text-primary" />
                {t("image_selected")}
              </span>
            </>
          ) : (
            <span className="flex-1 text-sm text-muted-foreground">{t("choose_image_prompt")}</span>
          )}
          <Button variant="outline" onClick={() => void background.selectCustomBackground()}>
            {t(imageId !== null ? "change_button" : "browse_button")}
          </Button>
        </div>
      )}
      {background.type !== "none" && (
        <div className="space-y-4 py-3">
          <h3 className="text-sm font-medium">{t("visual_adjustments")}</h3>
          {adjustments.map(({ key, max, unit, badge }) => {
            const value = background[key];
            const text = `${formatNumber(value)} ${unit}`;
            const badgeKey = badge(value);
            return (
              <div key={key} className="space-y-2">
                <div className="flex items-center justify-between text-sm">
                  <span className="font-medium">{t(key)}</span>
                  <span className="flex items-center gap-2 tabular-nums text-muted-foreground">
                    {badgeKey !== undefined && (
                      <span data-zuno-part="badge" className="rounded-full bg-muted px-2 py-0.5 text-xs">
                        {t(badgeKey)}
                      </span>
                    )}
                    {text}
                  </span>
                </div>
                <Slider aria-label={t(key)} ariaValueText={text} value={value} min={0} max={max} step={1} onValueChange={setters[key]} />
              </div>
            );
          })}
        </div>
      )}
    </SettingsSection>
  );
}
