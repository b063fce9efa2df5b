// The command palette: a modal dialog with one combobox field over the providers' sections. Every
// change of the text aborts the running pass and starts another from the last answers, so the
// sections do not blink; the keys of the field move the active option and run it, and running
// closes the palette before the item runs. The dialog stays in the page once the page has been
// idle (or once opened): each opening starts over with an empty text, the first option and a new
// pass, and only shows and focuses what is already drawn.
import { Search } from "lucide-react";
import { useCallback, useDeferredValue, useEffect, useId, useLayoutEffect, useMemo, useRef, type KeyboardEvent } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { uiLog } from "../ipc/ui-log";
import type { ShortcutAction } from "../shortcuts/shortcut-registry";
import { useShortcutActions } from "../shortcuts/use-shortcut-actions";
import { afterPaint } from "../ui/after-paint";
import { Dialog, DialogContent } from "../ui/dialog";
import { useKeptOnceIdle } from "../ui/kept-once-idle";
import { actionsProvider } from "./actions-provider";
import { paletteSections } from "./palette-pass";
import { orderedProviders, paletteProviderRegistry, registerPaletteProvider, type PaletteItem } from "./palette-providers";
import { PaletteOption } from "./palette-option";
import { paletteSessionStore, searchPalette, setActiveOption, startPaletteOver, stopPalettePass } from "./palette-session";
import { commandPaletteStore } from "./palette-store";
import { nextActiveOption } from "./active-option";

// The commands stay registered for the life of the page.
registerPaletteProvider(actionsProvider);

const paletteLabel = "components.shortcuts.actions.open_palette";

const paletteActions: ShortcutAction[] = [
  {
    id: "app.command_palette",
    label: paletteLabel,
    group: "general",
    scope: "app",
    defaultBindings: ["Ctrl+K"],
    allowInInput: true,
    hideFromPalette: true,
    run: () => commandPaletteStore.getState().setOpen(true),
  },
  {
    id: "app.command_palette_close",
    label: paletteLabel,
    group: "general",
    scope: "dialog",
    defaultBindings: ["Ctrl+K"],
    allowInInput: true,
    hideFromPalette: true,
    isEnabled: () => commandPaletteStore.getState().open,
    run: () => commandPaletteStore.getState().setOpen(false),
  },
];

export function CommandPalette() {
  const texts = usePaletteTexts();
  const open = useStore(commandPaletteStore, (state) => state.open);
  // In the page from the first idle moment after the shell mounted, so that even the first
  // Ctrl+K finds it drawn; started over first, as an opening would.
  const kept = useKeptOnceIdle(open, startIdlePalette);
  useShortcutActions(paletteActions);
  useEffect(() => stopPalettePass, []);
  if (!kept) return null;
  return (
    <Dialog open={open} onOpenChange={(next) => commandPaletteStore.getState().setOpen(next)}>
      <DialogContent
        zuno="command-palette-dialog"
        title={texts.title}
        hideTitle
        hideClose
        keepMounted
        size="md"
        initialFocus="[data-zuno-part=input]"
        className="top-[20vh] max-h-[70vh] -translate-y-0 gap-0 overflow-hidden p-0"
      >
        <Palette open={open} texts={texts} />
      </DialogContent>
    </Dialog>
  );
}

/** Readies a palette put in the page while closed, as an opening would. */
function startIdlePalette(): void {
  if (!commandPaletteStore.getState().open) startPaletteOver();
}

function runItem(item: PaletteItem): void {
  commandPaletteStore.getState().setOpen(false);
  try {
    const result = item.run();
    if (result instanceof Promise) result.catch((error: unknown) => uiLog.error(`The palette item ${item.id} failed`, error));
  } catch (error) {
    uiLog.error(`The palette item ${item.id} failed`, error);
  }
}

// The field's icon, one element for every render, so a letter does not draw it again.
const searchIcon = <Search className="size-4 shrink-0 text-muted-foreground" aria-hidden />;

// The options drawn in the palette's first frame, about what the list shows without scrolling;
// the rest of the empty query's 32 follow in the next render, off that frame's path.
const firstFrameOptions = 12;

type PaletteTexts = ReturnType<typeof usePaletteTexts>;

/** The palette's own texts and its sections' headings, translated once per language rather than
 * on each render, and outside the list, which each letter renders again. */
function usePaletteTexts() {
  const full = useTranslator();
  return useMemo(() => {
    const own = (key: string) => full(`components.command_palette.${key}`);
    const headings = new Map<string, string>();
    return {
      title: own("title"),
      inputLabel: own("input_label"),
      placeholder: own("placeholder"),
      resultsLabel: own("results_label"),
      empty: own("empty"),
      heading: (key: string) => {
        let heading = headings.get(key);
        if (heading === undefined) {
          heading = full(key);
          headings.set(key, heading);
        }
        return heading;
      },
    };
  }, [full]);
}

function Palette({ open, texts }: { open: boolean; texts: PaletteTexts }) {
  const text = useStore(paletteSessionStore, (session) => session.text);
  const active = useStore(paletteSessionStore, (session) => session.active);
  const answers = useStore(paletteSessionStore, (session) => session.answers);
  const busy = useStore(paletteSessionStore, (session) => session.busy);
  const sections = paletteSections(orderedProviders(paletteProviderRegistry.getState().providers), answers);
  const options = sections.flatMap((section) => section.items);
  const activeIndex = options.length === 0 ? -1 : Math.min(active, options.length - 1);
  const baseId = useId();
  const listId = `${baseId}-list`;
  const optionId = (index: number) => `${baseId}-option-${index}`;
  const list = useRef<HTMLDivElement>(null);
  // The active option is always drawn, even before the deferred rest.
  const drawnCount = Math.max(useDeferredValue(options.length, Math.min(options.length, firstFrameOptions)), activeIndex + 1);

  // Each opening shows the top of the list; a closed list that was scrolled goes back to its top
  // once the closed palette has been painted.
  const scrolledFor = useRef(0);
  const scrolledAway = useRef(false);
  useLayoutEffect(() => {
    const toTop = () => {
      if (!scrolledAway.current) return;
      scrolledFor.current = 0;
      scrolledAway.current = false;
      if (list.current) list.current.scrollTop = 0;
    };
    if (open) {
      toTop();
      return;
    }
    let cancelled = false;
    afterPaint(() => {
      if (!cancelled) toTop();
    });
    return () => {
      cancelled = true;
    };
  }, [open]);

  // Only a move of the active option scrolls: the opening's and each letter's first option is
  // already in view, and a scroll there would make the browser lay the page out before the frame.
  useLayoutEffect(() => {
    if (!open || activeIndex < 0 || scrolledFor.current === activeIndex) return;
    scrolledFor.current = activeIndex;
    scrolledAway.current = true;
    list.current?.querySelector(`[id="${CSS.escape(optionId(activeIndex))}"]`)?.scrollIntoView({ block: "nearest" });
  });

  // The options' handlers stay the same across renders, so an unchanged option is not drawn again.
  const latest = useRef(options);
  useLayoutEffect(() => {
    latest.current = options;
  });
  const onHover = useCallback((at: number) => setActiveOption(at), []);
  const onRun = useCallback((at: number) => {
    const item = latest.current[at];
    if (item) runItem(item);
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing || options.length === 0) return;
    if (event.key === "Enter") {
      event.preventDefault();
      const item = options[activeIndex];
      if (item) runItem(item);
      return;
    }
    const next = nextActiveOption(event.key, activeIndex, options.length);
    if (next === undefined) return;
    event.preventDefault();
    setActiveOption(next);
  };

  const starts = sections.map((_, at) => sections.slice(0, at).reduce((sum, section) => sum + section.items.length, 0));
  return (
    <div data-zuno="command-palette" className="flex min-h-0 flex-col">
      <div className="flex items-center gap-2 border-b border-border px-4">
        {searchIcon}
        <input
          data-zuno-part="input"
          role="combobox"
          aria-expanded="true"
          aria-controls={listId}
          aria-autocomplete="list"
          aria-label={texts.inputLabel}
          aria-activedescendant={activeIndex >= 0 ? optionId(activeIndex) : undefined}
          placeholder={texts.placeholder}
          autoComplete="off"
          spellCheck={false}
          // Out of the Tab order while the palette is closed.
          tabIndex={open ? undefined : -1}
          value={text}
          onChange={(event) => searchPalette(event.target.value)}
          onKeyDown={onKeyDown}
          className="h-12 min-w-0 flex-1 bg-transparent text-sm outline-none placeholder:text-muted-foreground"
        />
      </div>
      <div ref={list} id={listId} role="listbox" aria-label={texts.resultsLabel} aria-busy={busy} className="min-h-0 flex-1 overflow-y-auto p-2">
        {options.length === 0 && <p className="px-2 py-6 text-center text-sm text-muted-foreground">{texts.empty}</p>}
        {sections.map((section, sectionAt) => {
          if ((starts[sectionAt] ?? 0) >= drawnCount) return null;
          const headingId = `${baseId}-group-${section.provider.id}`;
          return (
            <div key={section.provider.id} role="group" aria-labelledby={headingId} data-group={section.provider.id} className="flex flex-col py-1">
              <div id={headingId} role="presentation" className="px-2 py-1 text-xs font-semibold text-muted-foreground">
                {texts.heading(section.provider.groupLabel)}
              </div>
              {section.items.map((item, itemAt) => {
                const at = (starts[sectionAt] ?? 0) + itemAt;
                if (at >= drawnCount) return null;
                return <PaletteOption key={item.id} item={item} id={optionId(at)} at={at} selected={at === activeIndex} onHover={onHover} onRun={onRun} />;
              })}
            </div>
          );
        })}
      </div>
    </div>
  );
}
