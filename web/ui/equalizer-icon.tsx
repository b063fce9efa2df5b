// The playing indicator: bars that the stylesheet animates (each `eq-bar` and `eq-bar-N`).
import { useTranslator } from "../i18n/translate";

export function EqualizerIcon({ bars = 3, className }: { bars?: number; className?: string }) {
  const t = useTranslator("components.equalizer_icon");
  return (
    <span role="status" aria-label={t("playing_audio")} className={`inline-flex h-3 items-end gap-0.5 ${className ?? ""}`}>
      {Array.from({ length: bars }, (_, index) => (
        <span key={index} className={`eq-bar eq-bar-${index + 1}`} />
      ))}
    </span>
  );
}
