import { describe, expect, it } from "vitest";

import { translate } from "../i18n/translate";
import type { Language } from "../i18n/languages";
import { formatChips } from "./format-chips";

type Technical = Parameters<typeof formatChips>[0];
type Row = Parameters<typeof formatChips>[1];

const tech = (over: Partial<NonNullable<Technical>>): Technical => ({ codec: null, sampleRateHz: null, bitDepth: null, bitrateKbps: null, ...over });

describe("formatChips", () => {
  it.each<[string, Technical, Row, Language, string[]]>([
    ["FLAC at 96 kHz and 24 bits", tech({ codec: "flac", sampleRateHz: 96_000, bitDepth: 24, bitrateKbps: 2_900 }), { codec: "flac", lossless: true }, "en", ["FLAC", "96 kHz", "24-bit", "Lossless"]],
    ["MP3 at 44.1 kHz and 320 kbps", tech({ codec: "mp3", sampleRateHz: 44_100, bitrateKbps: 320 }), { codec: "mp3", lossless: false }, "en", ["MP3", "44.1 kHz", "320 kbps"]],
    ["Portuguese writes the decimal comma", tech({ codec: "mp3", sampleRateHz: 44_100, bitrateKbps: 320 }), { codec: "mp3", lossless: false }, "pt-BR", ["MP3", "44,1 kHz", "320 kbps"]],
    ["Portuguese names the lossless badge", tech({ codec: "flac", bitDepth: 16 }), { codec: "flac", lossless: true }, "pt-BR", ["FLAC", "16 bits", "Sem perdas"]],
    ["no details yet: the row's codec and lossless flag", null, { codec: "alac", lossless: true }, "en", ["ALAC", "Lossless"]],
    ["the details' codec comes before the row's", tech({ codec: "opus" }), { codec: "ogg", lossless: false }, "en", ["OPUS"]],
    ["a sample rate keeps at most one decimal", tech({ sampleRateHz: 88_235 }), { codec: null, lossless: false }, "en", ["88.2 kHz"]],
    ["zero or missing values are left out", tech({ codec: "", sampleRateHz: 0, bitDepth: 0, bitrateKbps: 0 }), { codec: null, lossless: false }, "en", []],
  ])("%s", (_name, technical, row, language, texts) => {
    const t = (key: string, values?: Record<string, unknown>) => translate(`components.now_playing.${key}`, values, language);
    expect(formatChips(technical, row, t, language).map((chip) => chip.text)).toEqual(texts);
  });

  it("marks the lossless badge apart from the format badges", () => {
    const chips = formatChips(tech({ codec: "flac" }), { codec: "flac", lossless: true }, (key) => key, "en");
    expect(chips.map((chip) => chip.part)).toEqual(["format", "lossless"]);
  });
});
