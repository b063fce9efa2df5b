// The Albums screen's sorts and tile sizes, and the album page's quality badge.
import { formatNumber } from "../i18n/format-number";
import { albumSortDefaults } from "../library/browse-search";
import type { AlbumPageDetailDto } from "../ipc/generated/wire-types";

export { albumSortDefaults };
export type AlbumSort = keyof typeof albumSortDefaults;
export const albumSorts = Object.keys(albumSortDefaults) as AlbumSort[];

export const tileSizeRange = { min: 120, max: 280, step: 20 } as const;

export const cdBitDepth = 16;
export const cdSampleRateHz = 44_100;

export type QualityBadge = { kind: "hiRes"; bits: number; khz: string } | { kind: "lossless" } | null;

/** Hi-Res with the deepest bits and highest rate (CD quality where unknown), else Lossless, else none. */
export function qualityBadge(page: Pick<AlbumPageDetailDto, "hiRes" | "lossless" | "maxBitDepth" | "maxSampleRateHz">): QualityBadge {
  if (page.hiRes) {
    const hz = page.maxSampleRateHz ?? cdSampleRateHz;
    return { kind: "hiRes", bits: page.maxBitDepth ?? cdBitDepth, khz: formatNumber(Math.round(hz / 100) / 10, { maximumFractionDigits: 1 }) };
  }
  return page.lossless ? { kind: "lossless" } : null;
}
