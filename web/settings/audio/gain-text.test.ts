import { describe, expect, it } from "vitest";

import { translate } from "../../i18n/translate";
import { bandLabel, gainNumber } from "./gain-text";
import { equalizerBandsHz } from "./equalizer-curves";

const dbText = (db: number, language: "en" | "pt-BR") => translate("components.equalizer_settings.db_value", { value: gainNumber(db, language) }, language);

describe("gain text", () => {
  it.each<[number, string, string]>([
    [1.5, "+1.5 dB", "+1,5 dB"],
    [0, "0 dB", "0 dB"],
    [-3, "-3 dB", "-3 dB"],
    [12, "+12 dB", "+12 dB"],
    [-0.5, "-0.5 dB", "-0,5 dB"],
    // Never "-0": a value that rounds to zero reads 0.
    [-0.04, "0 dB", "0 dB"],
  ])("%s reads %s and %s", (db, en, pt) => {
    expect(dbText(db, "en")).toBe(en);
    expect(dbText(db, "pt-BR")).toBe(pt);
  });
});

describe("band labels", () => {
  it("read hertz below 1000 and kilohertz from there, in both languages", () => {
    expect(equalizerBandsHz.map((hz) => bandLabel(hz, "en"))).toEqual(["31 Hz", "62 Hz", "125 Hz", "250 Hz", "500 Hz", "1 kHz", "2 kHz", "4 kHz", "8 kHz", "16 kHz"]);
    expect(equalizerBandsHz.map((hz) => bandLabel(hz, "pt-BR"))).toEqual(["31 Hz", "62 Hz", "125 Hz", "250 Hz", "500 Hz", "1 kHz", "2 kHz", "4 kHz", "8 kHz", "16 kHz"]);
    expect(translate("components.equalizer_settings.band_label", { frequency: bandLabel(1000, "pt-BR") }, "pt-BR")).toBe("Ganho de 1 kHz");
  });
});
