import { describe, expect, it } from "vitest";

import {
  formatBitrate,
  formatBytes,
  formatDate,
  formatDuration,
  formatLongDuration,
  formatRelativeTime,
  formatSampleRate,
  formatTime,
  noValue,
} from "./formatters";
import type { Language } from "./languages";

// Where the platform makes the words, the expectation is what the platform gives for the unit,
// value and rounding the rule picks: locale data differs between Node and the web views.
const unit = (language: Language, value: number, name: string, display: "narrow" | "short", digits = 0) =>
  new Intl.NumberFormat(language, { style: "unit", unit: name, unitDisplay: display, maximumFractionDigits: digits }).format(
    value,
  );
const relative = (language: Language, value: number, name: Intl.RelativeTimeFormatUnit) =>
  new Intl.RelativeTimeFormat(language, { numeric: "auto" }).format(value, name);

describe("formatDuration", () => {
  it.each<[string, number, Parameters<typeof formatDuration>[1], string]>([
    ["minutes are not padded", 245_000, undefined, "4:05"],
    ["hours pad the minutes", 3_729_000, undefined, "1:02:09"],
    ["half a second below the hour rounds up to it", 3_599_500, undefined, "1:00:00"],
    ["floor keeps it below the hour", 3_599_500, { floor: true }, "59:59"],
    ["a negative value gives the fallback", -1, undefined, "--:--"],
    ["NaN gives the caller's fallback", Number.NaN, { fallback: "0:00" }, "0:00"],
    ["infinity gives the fallback", Number.POSITIVE_INFINITY, undefined, "--:--"],
    ["zero is a time", 0, { fallback: "0:00", floor: true }, "0:00"],
  ])("%s", (_reason, ms, options, expected) => {
    expect(formatDuration(ms, options)).toBe(expected);
  });
});

describe("formatLongDuration", () => {
  it.each<[string, number, Language, () => string]>([
    ["59.4 s stay seconds", 59_400, "en", () => unit("en", 59, "second", "narrow")],
    ["59.6 s round to a minute", 59_600, "en", () => unit("en", 1, "minute", "narrow")],
    ["an hour shows 0 minutes", 3_600_000, "en", () => `${unit("en", 1, "hour", "narrow")} ${unit("en", 0, "minute", "narrow")}`],
    ["leftover seconds are dropped", 3_929_000, "pt-BR", () => `${unit("pt-BR", 1, "hour", "narrow")} ${unit("pt-BR", 5, "minute", "narrow")}`],
    ["no hours below an hour", 720_000, "en", () => unit("en", 12, "minute", "narrow")],
    ["a negative value", -5, "en", () => noValue],
  ])("%s", (_reason, ms, language, expected) => {
    expect(formatLongDuration(ms, language)).toBe(expected());
  });
});

describe("formatRelativeTime", () => {
  const now = 1_700_000_000_000;
  it.each<[string, number, Language, number, Intl.RelativeTimeFormatUnit]>([
    ["59 s ago is now", -59_000, "en", 0, "second"],
    ["60 s ago is a minute ago", -60_000, "en", -1, "minute"],
    ["a part unit is truncated toward zero", -119_000, "pt-BR", -1, "minute"],
    ["yesterday", -86_400_000, "en", -1, "day"],
    ["in three days", 3 * 86_400_000 + 5_000, "pt-BR", 3, "day"],
    ["weeks before months", -29 * 86_400_000, "en", -4, "week"],
    ["a year of 365 days", -365 * 86_400_000, "en", -1, "year"],
  ])("%s", (_reason, offset, language, value, name) => {
    expect(formatRelativeTime(now + offset, now, language)).toBe(relative(language, value, name));
  });
});

describe("formatBytes", () => {
  it.each<[string, number, Language, () => string]>([
    ["999 stay bytes with no fraction", 999, "en", () => unit("en", 999, "byte", "short")],
    ["1,000 is a kilobyte", 1000, "en", () => unit("en", 1, "kilobyte", "short", 1)],
    ["one fraction digit above bytes", 1_549_999, "pt-BR", () => unit("pt-BR", 1.549999, "megabyte", "short", 1)],
    ["terabytes are the last unit", 1e15, "en", () => unit("en", 1000, "terabyte", "short", 1)],
    ["a negative count", -1, "en", () => noValue],
    ["NaN", Number.NaN, "en", () => noValue],
  ])("%s", (_reason, bytes, language, expected) => {
    expect(formatBytes(bytes, language)).toBe(expected());
  });
});

describe("bit and sample rates", () => {
  it.each<[string, () => string, string]>([
    ["kilobits rounded", () => formatBitrate(320_499, "en"), "320 kbps"],
    ["kilobits grouped", () => formatBitrate(1_411_200, "pt-BR"), "1.411 kbps"],
    ["a bit rate of 0", () => formatBitrate(0, "en"), noValue],
    ["a negative bit rate", () => formatBitrate(-1, "en"), noValue],
    ["one fraction digit of kHz", () => formatSampleRate(44_100, "en"), "44.1 kHz"],
    ["whole kHz show none", () => formatSampleRate(48_000, "en"), "48 kHz"],
    ["a decimal comma in pt-BR", () => formatSampleRate(44_100, "pt-BR"), "44,1 kHz"],
    ["a sample rate of 0", () => formatSampleRate(0, "en"), noValue],
    ["a sample rate of NaN", () => formatSampleRate(Number.NaN, "en"), noValue],
  ])("%s", (_reason, run, expected) => {
    expect(run()).toBe(expected);
  });
});

describe("dates and times", () => {
  const date = new Date(Date.UTC(2024, 2, 5, 15, 7));
  it("short is day and abbreviated month; other styles are the language's", () => {
    expect(formatDate(date, "short", "en")).toBe(
      new Intl.DateTimeFormat("en", { day: "numeric", month: "short" }).format(date),
    );
    expect(formatDate(date, undefined, "pt-BR")).toBe(new Intl.DateTimeFormat("pt-BR", { dateStyle: "medium" }).format(date));
    expect(formatDate(date, "long", "en")).toBe(new Intl.DateTimeFormat("en", { dateStyle: "long" }).format(date));
  });

  it("a kept date formatter is one per language and style: alternating calls keep each one's form", () => {
    const medium = (language: string) => new Intl.DateTimeFormat(language, { dateStyle: "medium" }).format(date);
    const seen = [formatDate(date, "medium", "en"), formatDate(date, "medium", "pt-BR"), formatDate(date, "short", "en"), formatDate(date, "medium", "en")];
    expect(seen).toEqual([medium("en"), medium("pt-BR"), new Intl.DateTimeFormat("en", { day: "numeric", month: "short" }).format(date), medium("en")]);
  });

  it("times follow each language's clock and a switch of language", () => {
    const options: Intl.DateTimeFormatOptions = { hour: "numeric", minute: "2-digit" };
    expect(formatTime(date, "en")).toBe(new Intl.DateTimeFormat("en", options).format(date));
    expect(formatTime(date, "pt-BR")).toBe(new Intl.DateTimeFormat("pt-BR", options).format(date));
    expect(formatTime(date, "en")).not.toBe(formatTime(date, "pt-BR"));
  });
});
