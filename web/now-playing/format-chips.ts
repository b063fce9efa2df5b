// The format badges of the playing track: codec, sample rate, bit depth, the bitrate of a lossy
// file, and "Lossless", from the track's details and its row. Numbers follow the interface
// language.
import { formatNumber } from "../i18n/format-number";
import { formatBitrate, formatSampleRate } from "../i18n/formatters";
import type { Language } from "../i18n/languages";
import type { Translate } from "../i18n/translate";
import type { TrackDetailsDto, TrackRowDto } from "../ipc/generated/wire-types";

export interface FormatChip {
  part: "format" | "lossless";
  text: string;
}

const positive = (value: number | null | undefined): value is number => typeof value === "number" && Number.isFinite(value) && value > 0;

/** The badges in their order; those without a value are left out. */
export function formatChips(
  technical: Pick<TrackDetailsDto["technical"], "codec" | "sampleRateHz" | "bitDepth" | "bitrateKbps"> | null | undefined,
  row: Pick<TrackRowDto, "codec" | "lossless">,
  t: Translate,
  language: Language,
): FormatChip[] {
  const chips: FormatChip[] = [];
  const codec = (technical?.codec || row.codec || "").trim();
  const sampleRate = technical?.sampleRateHz;
  const bitDepth = technical?.bitDepth;
  const bitrate = technical?.bitrateKbps;
  if (codec) chips.push({ part: "format", text: codec.toUpperCase() });
  if (positive(sampleRate)) chips.push({ part: "format", text: formatSampleRate(sampleRate, language) });
  if (positive(bitDepth)) chips.push({ part: "format", text: t("bit_depth", { bits: formatNumber(bitDepth, undefined, language) }) });
  if (!row.lossless && positive(bitrate)) chips.push({ part: "format", text: formatBitrate(bitrate * 1000, language) });
  if (row.lossless) chips.push({ part: "lossless", text: t("lossless") });
  return chips;
}
