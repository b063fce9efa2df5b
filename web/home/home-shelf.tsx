// One Home shelf: its heading with the optional link beside it and the two scroll buttons, over
// a horizontal scroller of tiles as wide as the density's cover size. The buttons are marked
// disabled (not disabled, so focus stays on them) at the scroller's ends, which are worked out on
// layout, on every scroll and whenever the scroller's size changes. One tooltip serves the tiles.
import { ChevronLeft, ChevronRight } from "lucide-react";
import { useCallback, useLayoutEffect, useRef, useState, type ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { usePrefersReducedMotion } from "../shortcuts/page-hooks";
import { DelegatedTooltip } from "../ui/delegated-tooltip";
import { IconButton } from "../ui/icon-button";
import { shelfEnds, shelfStep, type HomeSectionId } from "./home-rules";

export interface ShelfItem {
  key: string;
  node: ReactNode;
}

export interface HomeShelfProps {
  id: HomeSectionId;
  heading: string;
  listLabel: string;
  link?: ReactNode;
  items: readonly ShelfItem[];
}

export function HomeShelf({ id, heading, listLabel, link, items }: HomeShelfProps) {
  const t = useTranslator("screens.home");
  const reduceMotion = usePrefersReducedMotion();
  const section = useRef<HTMLElement>(null);
  const scroller = useRef<HTMLUListElement>(null);
  const [ends, setEnds] = useState({ atStart: true, atEnd: true });

  const measure = useCallback(() => {
    const box = scroller.current;
    if (!box) return;
    const next = shelfEnds(box);
    setEnds((held) => (held.atStart === next.atStart && held.atEnd === next.atEnd ? held : next));
  }, []);
  useLayoutEffect(() => {
    const box = scroller.current;
    if (!box) return;
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(box);
    return () => observer.disconnect();
  }, [measure, items.length]);

  const move = (direction: -1 | 1) => {
    const box = scroller.current;
    if (!box || (direction < 0 ? ends.atStart : ends.atEnd)) return;
    box.scrollBy({ left: direction * shelfStep(box.clientWidth), behavior: reduceMotion ? "instant" : "smooth" });
  };

  return (
    <section ref={section} data-zuno="home-shelf" data-zuno-part={id} aria-label={heading} className="flex flex-col gap-3">
      <div className="flex items-center gap-3">
        <h2 className="truncate font-display text-xl font-semibold">{heading}</h2>
        {link}
        <div className="ms-auto flex shrink-0 gap-1">
          <IconButton label={t("scroll_back")} size="sm" data-zuno-part="prev" aria-disabled={ends.atStart || undefined} className="aria-disabled:opacity-40" onClick={() => move(-1)}>
            <ChevronLeft className="size-4" aria-hidden />
          </IconButton>
          <IconButton label={t("scroll_forward")} size="sm" data-zuno-part="next" aria-disabled={ends.atEnd || undefined} className="aria-disabled:opacity-40" onClick={() => move(1)}>
            <ChevronRight className="size-4" aria-hidden />
          </IconButton>
        </div>
      </div>
      <ul ref={scroller} data-zuno-part="scroller" aria-label={listLabel} onScroll={measure} className="flex gap-density overflow-x-auto pb-2">
        {items.map((item) => (
          <li key={item.key} className="w-cover shrink-0">
            {item.node}
          </li>
        ))}
      </ul>
      {/* The tiles' play buttons show their labels through it. */}
      <DelegatedTooltip container={section} />
    </section>
  );
}
