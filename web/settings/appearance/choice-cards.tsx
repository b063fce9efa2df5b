// A row of cards that act as one radio group: arrow keys move the choice, the chosen card is
// marked, each card's title and description are announced with it.
import { useId } from "react";

import { cn } from "../../ui/cn";

export interface ChoiceCard<V extends string> {
  value: V;
  title: string;
  description?: string;
}

interface ChoiceCardsProps<V extends string> {
  label: string;
  value: V;
  cards: readonly ChoiceCard<V>[];
  onChoose: (value: V) => void;
  columns?: 3 | 4;
}

export function ChoiceCards<V extends string>({ label, value, cards, onChoose, columns = 3 }: ChoiceCardsProps<V>) {
  const group = useId();
  return (
    <div role="radiogroup" aria-label={label} className={cn("grid gap-3 py-3", columns === 4 ? "grid-cols-2 md:grid-cols-4" : "grid-cols-3")}>
      {cards.map((card) => (
        <label
          key={card.value}
          data-zuno-part="card"
          data-value={card.value}
          data-active={card.value === value || undefined}
          className={cn(
            "cursor-pointer rounded-lg border p-3 transition-colors focus-within:ring-2 focus-within:ring-ring hover:bg-accent",
            card.value === value ? "border-primary bg-primary/5" : "border-border",
          )}
        >
          <input
            type="radio"
            name={group}
            value={card.value}
            checked={card.value === value}
            onChange={() => onChoose(card.value)}
            aria-labelledby={`${group}-${card.value}`}
            aria-describedby={card.description === undefined ? undefined : `${group}-${card.value}-description`}
            className="sr-only"
          />
          <span id={`${group}-${card.value}`} className="block font-medium">
            {card.title}
          </span>
          {card.description !== undefined && (
            <span id={`${group}-${card.value}-description`} className="mt-1 block text-xs text-muted-foreground">
              {card.description}
            </span>
          )}
        </label>
      ))}
    </div>
  );
}
