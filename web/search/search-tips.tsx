// The search tips: a button opening a popover with the filter terms the core reads, each an
// example with what it does. Picking one hands the example to the screen and closes the popover.
import { Lightbulb } from "lucide-react";
import { useState } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { Popover, PopoverContent, PopoverTrigger } from "../ui/popover";

export const searchTips = [
  { example: 'artist:"the beatles"', key: "artist" },
  { example: "album:abbey", key: "album" },
  { example: "genre:jazz", key: "genre" },
  { example: "year:1990..1999", key: "year" },
  { example: "is:liked", key: "liked" },
  { example: "is:lossless", key: "lossless" },
  { example: "rating:>=4", key: "rating" },
  { example: "label:chill", key: "label" },
] as const;

export function SearchTips({ onPick }: { onPick: (example: string) => void }) {
  const t = useTranslator("screens.search");
  const [open, setOpen] = useState(false);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger>
        <Button variant="ghost" size="sm" data-zuno-part="syntax-button" icon={<Lightbulb className="size-4" aria-hidden />}>
          {t("syntax_button")}
        </Button>
      </PopoverTrigger>
      <PopoverContent label={t("syntax_title")} align="end" className="w-96">
        <h2 className="text-sm font-semibold">{t("syntax_title")}</h2>
        <p className="mt-1 text-xs text-muted-foreground">{t("syntax_intro")}</p>
        <ul className="mt-3 flex flex-col gap-0.5">
          {searchTips.map(({ example, key }) => (
            <li key={key}>
              <button
                type="button"
                className="flex w-full flex-col items-start rounded-md px-2 py-1.5 text-left hover:bg-accent focus-visible:bg-accent focus-visible:outline-none"
                onClick={() => {
                  setOpen(false);
                  onPick(example);
                }}
              >
                <code className="font-mono text-sm">{example}</code>
                <span className="text-xs text-muted-foreground">{t(`syntax.${key}`)}</span>
              </button>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
  );
}
