// ReplayGain: the levelling mode with its description, and the preamp and untagged-track gain,
// saved when their slider is let go and disabled (keeping their values) while levelling is off.
import { memo, useState } from "react";

import { useTranslator } from "../../i18n/translate";
import type { AudioSettings } from "../../ipc/generated/wire-types";
import { SelectSettingRow } from "../setting-controls";
import { SettingRow } from "../setting-row";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { GainSlider, useGainText } from "./gain-slider";

const prefix = "components.replay_gain_settings";

const modes = ["off", "track", "album", "auto"] as const;

type GainKey = "preampDb" | "fallbackGainDb";

const gains: readonly { key: GainKey; text: string; zuno: string }[] = [
  { key: "preampDb", text: "preamp", zuno: "replay-gain-preamp" },
  { key: "fallbackGainDb", text: "fallback", zuno: "replay-gain-fallback" },
];

export function ReplayGainSection() {
  const audio = useSettingsGroup("audio", prefix, { showPending: false });
  return (
    <ReplayGainRows
      loaded={audio.loaded}
      mode={modes.find((known) => known === audio.value?.replayGainMode) ?? "off"}
      preampDb={audio.value?.preampDb ?? 0}
      fallbackGainDb={audio.value?.fallbackGainDb ?? 0}
      save={audio.save}
    />
  );
}

interface RowsProps {
  loaded: boolean;
  mode: (typeof modes)[number];
  preampDb: number;
  fallbackGainDb: number;
  save: (change: Partial<AudioSettings>) => boolean;
}

// Drawn again only when one of its own settings changes, not for another key of the group (an
// equaliser drag writes the group several times a second).
const ReplayGainRows = memo(function ReplayGainRows({ loaded, mode, preampDb, fallbackGainDb, save }: RowsProps) {
  const t = useTranslator(prefix);
  const stored: Record<GainKey, number> = { preampDb, fallbackGainDb };
  return (
    <SettingsSection id="replay_gain">
      <SelectSettingRow
        label={t("mode_label")}
        description={t(`modes.${mode}.description`)}
        zuno="replay-gain-select"
        disabled={!loaded}
        value={mode}
        options={modes.map((value) => ({ value, label: t(`modes.${value}.label`) }))}
        onValueChange={(choice) => {
          const replayGainMode = modes.find((known) => known === choice);
          if (replayGainMode !== undefined) save({ replayGainMode });
        }}
      />
      {gains.map(({ key, text, zuno }) => (
        <GainRow
          key={key}
          zuno={zuno}
          label={t(`${text}_label`)}
          description={t(`${text}_description`)}
          stored={stored[key]}
          disabled={!loaded || mode === "off"}
          onCommit={(db) => save({ [key]: db } as Partial<AudioSettings>)}
        />
      ))}
    </SettingsSection>
  );
});

function GainRow({ zuno, label, description, stored, disabled, onCommit }: { zuno: string; label: string; description: string; stored: number; disabled: boolean; onCommit: (db: number) => void }) {
  const gainText = useGainText(prefix);
  const [moving, setMoving] = useState<number | null>(null);
  const shown = moving ?? stored;
  return (
    <SettingRow label={label} description={description} layout="stacked">
      {({ id, describedBy }) => (
        <div id={id} aria-describedby={describedBy} className="flex items-center gap-4">
          <GainSlider
            zuno={zuno}
            label={label}
            value={shown}
            text={gainText(shown)}
            disabled={disabled}
            onValueChange={setMoving}
            onValueCommit={(db) => {
              setMoving(null);
              onCommit(db);
            }}
          />
          <span data-zuno-part="value" className="w-16 shrink-0 text-right text-sm tabular-nums text-muted-foreground">
            {gainText(shown)}
          </span>
        </div>
      )}
    </SettingRow>
  );
}
