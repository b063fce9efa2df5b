// The six sections of the track inspector as rows of label and value, built from one track's
// details: which rows appear, in which order, how each value is written, and which values can
// be copied.
import { formatDate, formatDuration, formatNumber } from "../i18n/formatters";
import type { Language } from "../i18n/languages";
import { translate } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import {
  formatBitDepth,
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
  isKnown,
  showsDate,
} from "./track-inspector-format";
import type { TrackDetailsDto } from "../ipc/generated/wire-types";

export type InspectorSectionId = "tags" | "technical" | "file" | "listening" | "lyrics" | "match";

export interface InspectorRow {
  id: string;
  /** Null for a line of text without a label. */
  label: string | null;
  value: string;
  /** The value can be copied. */
  copy?: boolean;
  /** Written in the monospaced face. */
  mono?: boolean;
  /** Shown under its label rather than beside it (long values). */
  block?: boolean;
  /** A long text that keeps its line breaks and scrolls. */
  multiline?: boolean;
}

export interface InspectorSection {
  id: InspectorSectionId;
  title: string;
  rows: InspectorRow[];
}

const lyricsSourceKeys: Readonly<Record<string, string>> = { embedded: "embedded", sidecar: "sidecar", user: "user" };

const present = (text: string | null | undefined): text is string => typeof text === "string" && text.trim() !== "";

export function inspectorSections(details: TrackDetailsDto, language: Language = currentLanguage()): InspectorSection[] {
  const t = (name: string, values?: Record<string, unknown>) => translate(`components.track_inspector.${name}`, values, language);
  const notSet = t("none");
  const longDate = (at: number | null) => (at === null ? notSet : formatDate(at, "long", language));

  const tags: InspectorRow[] = [];
  const tag = (id: string, value: string, extra: Partial<InspectorRow> = {}) => tags.push({ id, label: t(`tag.${id}`), value, copy: true, ...extra });
  for (const [id, value] of [
    ["title", details.title],
    ["artist", details.artist],
    ["album", details.album],
  ] as const) {
    if (present(value)) tag(id, value);
    else tags.push({ id, label: t(`tag.${id}`), value: notSet });
  }
  if (present(details.albumArtist)) tag("album_artist", details.albumArtist);
  if (present(details.composer)) tag("composer", details.composer);
  if (present(details.genre)) tag("genre", details.genre);
  if (details.year !== null) tag("year", formatNumber(details.year, { useGrouping: false }, language));
  if (showsDate(details.dateText, details.year)) tag("date", details.dateText);
  if (details.trackNum !== null) tag("track", formatPosition(details.trackNum, details.trackTotal, language));
  if (details.discNum !== null) tag("disc", formatPosition(details.discNum, details.discTotal, language));
  if (details.bpm !== null && Number.isFinite(details.bpm)) tag("bpm", formatBpm(details.bpm, language));
  if (details.compilation) tags.push({ id: "compilation", label: t("tag.compilation"), value: t("yes") });
  if (present(details.isrc)) tag("isrc", details.isrc, { mono: true });
  if (present(details.comment)) tag("comment", details.comment, { block: true, multiline: true });

  const tech = details.technical;
  const technical: InspectorRow[] = [];
  const techRow = (id: string, label: string, value: string) => technical.push({ id, label: t(`tech.${label}`), value });
  const format = formatFormat(tech.codec, tech.container);
  if (format !== "") techRow("format", "format", format);
  if (isKnown(tech.bitrateKbps)) techRow("bitrate", "bitrate", formatKbps(tech.bitrateKbps, language));
  if (isKnown(tech.sampleRateHz)) techRow("sample_rate", "sample_rate", formatHertz(tech.sampleRateHz, language));
  if (isKnown(tech.bitDepth)) techRow("bit_depth", "bit_depth", formatBitDepth(tech.bitDepth, language));
  if (isKnown(tech.channels)) techRow("channels", "channels", formatChannels(tech.channels, language));
  techRow("duration", "duration", formatDuration(details.durationMs));
  if (tech.sizeBytes > 0) techRow("size", "size", formatFileSize(tech.sizeBytes, language));
  const gain = tech.replayGain;
  const gains: [string, number | null, (value: number, language: Language) => string][] = [
    ["rg_track_gain", gain.trackGainDb, formatGain],
    ["rg_track_peak", gain.trackPeak, formatPeak],
    ["rg_album_gain", gain.albumGainDb, formatGain],
    ["rg_album_peak", gain.albumPeak, formatPeak],
  ];
  const shownGains = gains.filter(([, value]) => value !== null && Number.isFinite(value));
  for (const [id, value, write] of shownGains) techRow(id, id, write(value!, language));
  if (shownGains.length === 0) techRow("replaygain", "replaygain", notSet);

  const file: InspectorRow[] = [
    { id: "path", label: t("file.path"), value: details.path, copy: true, mono: true, block: true },
    { id: "added", label: t("file.added"), value: longDate(details.addedAt) },
  ];

  const stats = details.stats;
  const listening: InspectorRow[] =
    stats.playCount === 0 && stats.skipCount === 0
      ? [{ id: "plays", label: t("stats.plays"), value: t("stats.never") }]
      : [
          { id: "plays", label: t("stats.plays"), value: formatNumber(stats.playCount, undefined, language) },
          { id: "skips", label: t("stats.skips"), value: formatNumber(stats.skipCount, undefined, language) },
          { id: "listened", label: t("stats.listened"), value: formatListened(stats.totalPlayedMs, language) },
          { id: "first", label: t("stats.first"), value: longDate(stats.firstPlayedAt) },
          { id: "last", label: t("stats.last"), value: longDate(stats.lastPlayedAt) },
        ];

  const sources = details.lyricsSources;
  const lyrics: InspectorRow[] =
    sources.length === 0
      ? [{ id: "source", label: t("lyrics_label"), value: t("lyrics_source.none") }]
      : sources.map((source, index) => {
          const known = Object.hasOwn(lyricsSourceKeys, source) ? lyricsSourceKeys[source] : undefined;
          return { id: `source-${index}`, label: t("lyrics_label"), value: known ? t(`lyrics_source.${known}`) : source };
        });

  const match: InspectorRow[] = [{ id: "match", label: null, value: t(details.hasMusicbrainzId ? "match.has_id" : "match.no_id") }];

  const section = (id: InspectorSectionId, rows: InspectorRow[]): InspectorSection => ({ id, title: t(`section.${id}`), rows });
  return [
    section("tags", tags),
    section("technical", technical),
    section("file", file),
    section("listening", listening),
    section("lyrics", lyrics),
    section("match", match),
  ];
}
