// Player Brain: the shuffle personality. The current mode is the large card; the other three
// follow as buttons in mode order, each setting its mode through the player store (which shows it
// at once and puts the previous one back if the core refuses).
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { playerStore } from "../../ipc/player-store";
import type { ShuffleMode } from "../../ipc/generated/wire-types";
import { cn } from "../../ui/cn";
import { EqualizerIcon } from "../../ui/equalizer-icon";
import { SettingsSection } from "../settings-section";

const prefix = "components.playback_settings";

export const shuffleModes: readonly ShuffleMode[] = ["standard", "favorites", "dust_off", "time_machine"];

const accents: Record<ShuffleMode, string> = {
  standard: "text-foreground",
  favorites: "text-yellow-500",
  dust_off: "text-blue-500",
  time_machine: "text-purple-500",
};

export function ShuffleSection() {
  const t = useTranslator(prefix);
  const current = useStore(playerStore, (state) => state.shuffleMode);
  const others = shuffleModes.filter((mode) => mode !== current);
  return (
    <SettingsSection id="shuffle">
      <div className="space-y-3 py-3">
        <div aria-live="polite" className="rounded-lg border border-border bg-card p-5">
          <div className="flex items-center justify-between gap-3">
            <span className={cn("text-xs font-semibold uppercase tracking-wider", accents[current])}>{t(`modes.${current}.kicker`)}</span>
            <span className="inline-flex items-center gap-2 rounded-full bg-muted px-2 py-0.5 text-xs">
              <EqualizerIcon bars={4} className={accents[current]} />
              {t("playing_now_badge")}
            </span>
          </div>
          <p className="mt-2 font-display text-2xl font-semibold">{t(`modes.${current}.title`)}</p>
          <p className="mt-1 text-sm text-muted-foreground">{t(`modes.${current}.description`)}</p>
        </div>
        <div className="grid grid-cols-3 gap-3">
          {others.map((mode) => (
            <button
              key={mode}
              type="button"
              onClick={() => void playerStore.getState().setShuffleMode(mode)}
              className="rounded-lg border border-border p-3 text-left transition-colors hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
            >
              <span className={cn("block text-xs font-semibold uppercase tracking-wider", accents[mode])}>{t(`modes.${mode}.kicker`)}</span>
              <span className="mt-1 block font-medium">{t(`modes.${mode}.title`)}</span>
              <span className="mt-1 block text-xs text-muted-foreground">{t(`modes.${mode}.description`)}</span>
            </button>
          ))}
        </div>
      </div>
    </SettingsSection>
  );
}
