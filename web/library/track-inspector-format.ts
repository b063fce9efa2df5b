// How the track inspector writes the facts of one track: stream figures, sizes, ReplayGain,
// tempo, listening time and the tag rows that are shown only in some cases. Numbers go through
// the shared formatters, so each language writes its own separators and minus sign.
import { formatBitrate, formatBytes, formatLongDuration, formatNumber, formatSampleRate } from "../i18n/formatters";
import type { Language } from "../i18n/languages";
import { translate } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";

const key = (name: string) => `components.track_inspector.${name}`;

/** A stream figure the core knows: a positive number. */
export const isKnown = (value: number | null | undefined): value is number => typeof value === "number" && Number.isFinite(value) && value > 0;

/** Whole kilobits per second, then " kbps" (320 kbps). */
export const formatKbps = (kbps: number, language: Language = currentLanguage()) => formatBitrate(kbps * 1000, language);

/** Kilohertz with at most one decimal, then " kHz" (44.1 kHz, 48 kHz). */
export const formatHertz = (hertz: number, language: Language = currentLanguage()) => formatSampleRate(hertz, language);

/** "24-bit". */
export const formatBitDepth = (bits: number, language: Language = currentLanguage()) =>
  translate(key("tech.bit_depth_value"), { bits: formatNumber(bits, undefined, language) }, language);

/** Mono, Stereo, or "6 channels". */
export function formatChannels(channels: number, language: Language = currentLanguage()): string {
  if (channels === 1) return translate(key("tech.mono"), undefined, language);
  if (channels === 2) return translate(key("tech.stereo"), undefined, language);
  return translate(key("tech.channel_count"), { n: formatNumber(channels, undefined, language) }, language);
}

/** Decimal units (1 kB is 1,000 bytes): 532 byte, 1.5 MB. */
export const formatFileSize = (bytes: number, language: Language = currentLanguage()) => formatBytes(bytes, language);

/** A gain in dB with at most two decimals and a sign, except for zero: -6.5 dB, +0.25 dB, 0 dB. */
export function formatGain(db: number, language: Language = currentLanguage()): string {
  return `${formatNumber(db, { maximumFractionDigits: 2, signDisplay: "exceptZero" }, language)} dB`;
}

/** A peak with at most three decimals (0.988). */
export const formatPeak = (peak: number, language: Language = currentLanguage()) => formatNumber(peak, { maximumFractionDigits: 3 }, language);

/** Beats per minute with at most one decimal (128.4). */
export const formatBpm = (bpm: number, language: Language = currentLanguage()) => formatNumber(bpm, { maximumFractionDigits: 1 }, language);

/** Hours and minutes in narrow units (1h 5m), or the seconds below one minute (45s). */
export const formatListened = (ms: number, language: Language = currentLanguage()) => formatLongDuration(ms, language);

/** The Date row is shown only when the tag's date says more than the year written out. */
export function showsDate(dateText: string | null, year: number | null): dateText is string {
  if (dateText === null || dateText.trim() === "") return false;
  return year === null || dateText.trim() !== String(year);
}

/** "3 of 12" when a total exists, else the number alone. */
export function formatPosition(number: number, total: number | null, language: Language = currentLanguage()): string {
  const shown = formatNumber(number, { useGrouping: false }, language);
  if (!isKnown(total)) return shown;
  return translate(key("of"), { number: shown, total: formatNumber(total, { useGrouping: false }, language) }, language);
}

/** The codec and the container, the distinct non-empty ones joined with " · " (FLAC · Ogg). */
export function formatFormat(codec: string | null, container: string | null): string {
  const names: string[] = [];
  for (const name of [codec, container]) {
    const trimmed = name?.trim() ?? "";
    if (trimmed !== "" && !names.some((known) => known.toLowerCase() === trimmed.toLowerCase())) names.push(trimmed);
  }
  return names.join(" · ");
}
