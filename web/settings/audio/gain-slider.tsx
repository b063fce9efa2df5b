// A gain slider of the audio tab: -12 to +12 dB in 0.5 dB steps (arrows 0.5 dB, Page Up and Page
// Down 3 dB), its value text the signed dB value.
import { useTranslator } from "../../i18n/translate";
import { Slider } from "../../ui/slider";
import { gainMaxDb, gainMinDb, gainPageStepDb, gainStepDb } from "./equalizer-curves";
import { gainNumber } from "./gain-text";

export function useGainText(prefix: string): (db: number) => string {
  const t = useTranslator(prefix);
  return (db: number) => t("db_value", { value: gainNumber(db) });
}

export interface GainSliderProps {
  zuno: string;
  label: string;
  value: number;
  text: string;
  disabled?: boolean;
  onValueChange?: (db: number) => void;
  onValueCommit?: (db: number) => void;
  className?: string;
}

export function GainSlider({ zuno, label, value, text, disabled, onValueChange, onValueCommit, className }: GainSliderProps) {
  return (
    <Slider
      zuno={zuno}
      aria-label={label}
      ariaValueText={text}
      value={value}
      min={gainMinDb}
      max={gainMaxDb}
      step={gainStepDb}
      keyStep={gainStepDb}
      pageStep={gainPageStepDb}
      disabled={disabled}
      onValueChange={onValueChange}
      onValueCommit={onValueCommit}
      className={className}
    />
  );
}
