import { describe, expect, it } from "vitest";

import type { Language } from "../i18n/languages";
import {
  formatBpm,
  formatChannels,
  formatFileSize,
  formatFormat,
  formatGain,
  formatHertz,
  formatKbps,
  formatListened,
  formatPeak,
  formatPosition,
  showsDate,
} from "./track-inspector-format";

// Where the platform writes the number or unit, the expectation is what the platform gives for
// the value and rounding the rule picks (its minus sign and separators differ by language).
const number = (language: Language, value: number, options?: Intl.NumberFormatOptions) => new Intl.NumberFormat(language, options).format(value);
const narrow = (language: Language, value: number, unit: string) => new Intl.NumberFormat(language, { style: "unit", unit, unitDisplay: "narrow" }).format(value);

describe("the inspector's figures", () => {
  it.each<[string, () => string, () => string]>([
    ["bitrate: whole kilobits, then kbps", () => formatKbps(320, "en"), () => "320 kbps"],
    ["bitrate: a fraction of a kilobit is rounded", () => formatKbps(255.6, "en"), () => "256 kbps"],
    ["bitrate: grouping as the language writes it", () => formatKbps(1411, "pt-BR"), () => `${number("pt-BR", 1411)} kbps`],
    ["sample rate: one decimal when there is one", () => formatHertz(44_100, "en"), () => "44.1 kHz"],
    ["sample rate: no decimal when whole", () => formatHertz(48_000, "en"), () => "48 kHz"],
    ["sample rate: the language's decimal sign", () => formatHertz(44_100, "pt-BR"), () => "44,1 kHz"],
    ["one channel is Mono", () => formatChannels(1, "en"), () => "Mono"],
    ["two channels are Stereo", () => formatChannels(2, "en"), () => "Stereo"],
    ["more channels are counted", () => formatChannels(6, "en"), () => "6 channels"],
    ["sizes step by 1,000, one decimal", () => formatFileSize(1_500_000, "en"), () => "1.5 MB"],
    ["a negative gain keeps the language's minus, one decimal is enough", () => formatGain(-6.5, "en"), () => `${number("en", -6.5)} dB`],
    ["a positive gain gets a plus and two decimals", () => formatGain(0.25, "en"), () => "+0.25 dB"],
    ["zero has no sign", () => formatGain(0, "en"), () => "0 dB"],
    ["a gain that rounds to zero has no sign either", () => formatGain(-0.001, "en"), () => "0 dB"],
    ["a gain is cut to two decimals", () => formatGain(-7.4567, "pt-BR"), () => `${number("pt-BR", -7.46)} dB`],
    ["a peak keeps three decimals", () => formatPeak(0.988, "en"), () => "0.988"],
    ["a peak is cut to three decimals", () => formatPeak(0.98765, "en"), () => "0.988"],
    ["BPM has at most one decimal", () => formatBpm(128.44, "en"), () => "128.4"],
    ["a whole BPM has none", () => formatBpm(120, "en"), () => "120"],
    ["time listened: hours and minutes", () => formatListened(3_900_000, "en"), () => `${narrow("en", 1, "hour")} ${narrow("en", 5, "minute")}`],
    ["time listened: seconds under a minute", () => formatListened(45_000, "en"), () => narrow("en", 45, "second")],
    ["a number with its total", () => formatPosition(3, 12, "en"), () => "3 of 12"],
    ["a number with its total, in Portuguese", () => formatPosition(3, 12, "pt-BR"), () => "3 de 12"],
    ["a number without a total", () => formatPosition(3, null, "en"), () => "3"],
    ["a total of 0 is no total", () => formatPosition(3, 0, "en"), () => "3"],
    ["codec and container, both shown", () => formatFormat("Vorbis", "Ogg"), () => "Vorbis · Ogg"],
    ["the same name once, whatever its case", () => formatFormat("FLAC", "flac"), () => "FLAC"],
    ["empty names are left out", () => formatFormat(null, " "), () => ""],
  ])("%s", (_reason, actual, expected) => {
    expect(actual()).toBe(expected());
  });
});

describe("the Date row", () => {
  it.each<[string, string | null, number | null, boolean]>([
    ["a full date says more than its year", "2021-03-04", 2021, true],
    ["a date that is just the year is not repeated", "2021", 2021, false],
    ["a date with a year the year tag lacks", "1999-12", null, true],
    ["a year from another tag still differs", "2020", 2021, true],
    ["no date text", null, 2021, false],
    ["blank date text", "  ", null, false],
  ])("%s", (_reason, dateText, year, shown) => {
    expect(showsDate(dateText, year)).toBe(shown);
  });
});
