// The plain rules of the Home screen: the greeting for the hour it opens at, the library's hours
// as the stats line shows them, which sections show in which order, and where a shelf's scroller
// stands.
import { shownOrder } from "../settings/appearance/arrange-order";

export const homeSectionIds = ["continue-listening", "recently-added", "favorites", "rediscover", "on-this-day", "stats"] as const;
export type HomeSectionId = (typeof homeSectionIds)[number];

export type GreetingKey = "night" | "morning" | "afternoon" | "evening";

/** The greeting for a local hour: 5–11 morning, 12–17 afternoon, 18–23 evening, 0–4 night. */
export function greetingFor(hour: number): GreetingKey {
  if (hour < 5) return "night";
  if (hour < 12) return "morning";
  if (hour < 18) return "afternoon";
  return "evening";
}

/** Hours of music: one decimal below 10, whole from 10 on. */
export function libraryHours(durationMs: number): number {
  const hours = durationMs / 3_600_000;
  return hours < 10 ? Math.round(hours * 10) / 10 : Math.round(hours);
}

/** The known ids of `order` (first occurrence only), then the rest in the default order, less the hidden. */
export function shownSections(order: readonly string[], hidden: readonly string[]): HomeSectionId[] {
  const off = new Set(hidden);
  return (shownOrder(homeSectionIds, order) as HomeSectionId[]).filter((id) => !off.has(id));
}

export interface ScrollerBox {
  scrollLeft: number;
  clientWidth: number;
  scrollWidth: number;
}

/** At the start within 1 px of the left, at the end when the right edge is within 1 px of the content's. */
export function shelfEnds({ scrollLeft, clientWidth, scrollWidth }: ScrollerBox): { atStart: boolean; atEnd: boolean } {
  return { atStart: scrollLeft <= 1, atEnd: scrollLeft + clientWidth >= scrollWidth - 1 };
}

/** How far one press of a shelf button scrolls: 90 % of the visible width. */
export const shelfStep = (clientWidth: number) => clientWidth * 0.9;
