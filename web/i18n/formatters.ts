// The shared formatters. Each takes an optional language (the current one by default) and
// leaves the words to the platform's locale data; the rules here fix only which unit, which
// value and which rounding. Only the time formatter is kept, one per language.
import { formatNumber } from "./format-number";
import type { Language } from "./languages";
import { currentLanguage } from "./translator";

export { formatNumber };

/** What a formatter shows for a value it cannot format. */
export const noValue = "–";

const pad2 = (value: number) => String(value).padStart(2, "0");

export interface DurationOptions {
  fallback?: string;
  floor?: boolean;
}

/** 4:05 below an hour, 1:02:09 from an hour on; the fallback for a negative or non-finite value. */
export function formatDuration(ms: number, { fallback = "--:--", floor = false }: DurationOptions = {}): string {
  if (!Number.isFinite(ms) || ms < 0) return fallback;
  const seconds = floor ? Math.floor(ms / 1000) : Math.round(ms / 1000);
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  const rest = pad2(seconds % 60);
  return hours === 0 ? `${minutes}:${rest}` : `${hours}:${pad2(minutes)}:${rest}`;
}

function narrowUnit(value: number, unit: "second" | "minute" | "hour", language: Language): string {
  return new Intl.NumberFormat(language, { style: "unit", unit, unitDisplay: "narrow" }).format(value);
}

/** 45s below a minute; else hours (when any) and minutes, narrow units: 1h 5m, 1h 0m, 12m. */
export function formatLongDuration(ms: number, language: Language = currentLanguage()): string {
  if (!Number.isFinite(ms) || ms < 0) return noValue;
  const seconds = Math.round(ms / 1000);
  if (seconds < 60) return narrowUnit(seconds, "second", language);
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  const minutesText = narrowUnit(minutes, "minute", language);
  return hours > 0 ? `${narrowUnit(hours, "hour", language)} ${minutesText}` : minutesText;
}

export type DateStyle = "short" | "medium" | "long" | "full";

// One formatter per language and style, built on first use: a track table formats a date in
// every row it draws, and building a formatter costs a hundred times what using one does.
const dateFormats = new Map<string, Intl.DateTimeFormat>();

/** `short`: day and abbreviated month (Mar 5); otherwise the language's date style of that name. */
export function formatDate(date: Date | number, style: DateStyle = "medium", language: Language = currentLanguage()): string {
  const key = `${language}|${style}`;
  let format = dateFormats.get(key);
  if (!format) {
    const options: Intl.DateTimeFormatOptions = style === "short" ? { day: "numeric", month: "short" } : { dateStyle: style };
    format = new Intl.DateTimeFormat(language, options);
    dateFormats.set(key, format);
  }
  return format.format(date);
}

const timeFormats = new Map<Language, Intl.DateTimeFormat>();

/** Hour and two-digit minute as the language writes them (3:07 PM, 15:07). */
export function formatTime(date: Date | number, language: Language = currentLanguage()): string {
  let format = timeFormats.get(language);
  if (!format) {
    format = new Intl.DateTimeFormat(language, { hour: "numeric", minute: "2-digit" });
    timeFormats.set(language, format);
  }
  return format.format(date);
}

const relativeUnits: readonly [Intl.RelativeTimeFormatUnit, number][] = [
  ["year", 31_536_000],
  ["month", 2_592_000],
  ["week", 604_800],
  ["day", 86_400],
  ["hour", 3_600],
  ["minute", 60],
];

/** The choice of unit and value for `then` seen from `now`: the largest unit that fits, truncated. */
export function relativeTimeParts(then: number, now: number): [number, Intl.RelativeTimeFormatUnit] {
  const seconds = Math.round((then - now) / 1000);
  for (const [unit, size] of relativeUnits) {
    if (size <= Math.abs(seconds)) return [Math.trunc(seconds / size), unit];
  }
  return [0, "second"];
}

// Kept per language (and unit) like the date formats: a health list formats a time or a size in
// each of its hundreds of rows, and building a formatter costs far more than using one.
const relativeFormats = new Map<Language, Intl.RelativeTimeFormat>();

/** "yesterday", "in 3 days", "2 hours ago", "now", in the language's words. */
export function formatRelativeTime(then: number, now: number = Date.now(), language: Language = currentLanguage()): string {
  const [value, unit] = relativeTimeParts(then, now);
  let format = relativeFormats.get(language);
  if (!format) {
    format = new Intl.RelativeTimeFormat(language, { numeric: "auto" });
    relativeFormats.set(language, format);
  }
  return format.format(value, unit);
}

const byteUnits = ["byte", "kilobyte", "megabyte", "gigabyte", "terabyte"] as const;
const byteFormats = new Map<string, Intl.NumberFormat>();

/** Decimal units up to terabytes, short display: 532 byte, 1.5 MB, 1,000 TB. */
export function formatBytes(bytes: number, language: Language = currentLanguage()): string {
  if (!Number.isFinite(bytes) || bytes < 0) return noValue;
  let value = bytes;
  let index = 0;
  while (value >= 1000 && index < byteUnits.length - 1) {
    value /= 1000;
    index += 1;
  }
  const key = `${language}|${index}`;
  let format = byteFormats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(language, { style: "unit", unit: byteUnits[index], unitDisplay: "short", maximumFractionDigits: index === 0 ? 0 : 1 });
    byteFormats.set(key, format);
  }
  return format.format(value);
}

const isPositive = (value: number) => Number.isFinite(value) && value > 0;

/** The rounded kilobit count, then " kbps" (320 kbps). */
export function formatBitrate(bitsPerSecond: number, language: Language = currentLanguage()): string {
  if (!isPositive(bitsPerSecond)) return noValue;
  return `${formatNumber(Math.round(bitsPerSecond / 1000), undefined, language)} kbps`;
}

/** Kilohertz with at most one fraction digit, then " kHz" (44.1 kHz, 48 kHz). */
export function formatSampleRate(hertz: number, language: Language = currentLanguage()): string {
  if (!isPositive(hertz)) return noValue;
  return `${formatNumber(hertz / 1000, { maximumFractionDigits: 1 }, language)} kHz`;
}
