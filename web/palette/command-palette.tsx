// The command palette: a modal dialog with one combobox field over the providers' sections. Every
// change of the text aborts the running pass and starts another from the last answers, so the
// sections do not blink; the keys of the field move the active option and run it, and running
// closes the palette before the item runs.
import { Search } from "lucide-react";
import { useCallback, useDeferredValue, useId, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { uiLog } from "../ipc/ui-log";
import { ShortcutKeys } from "../shortcuts/kbd";
import type { ShortcutAction } from "../shortcuts/shortcut-registry";
import { useShortcutActions } from "../shortcuts/use-shortcut-actions";
import { Dialog, DialogContent } from "../ui/dialog";
import { actionsProvider } from "./actions-provider";
import { paletteSections, runPalettePass, type PaletteAnswers, type PassState } from "./palette-pass";
import { orderedProviders, paletteProviderRegistry, registerPaletteProvider, type PaletteItem } from "./palette-providers";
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
  const t = useTranslator("components.command_palette");
  const open = useStore(commandPaletteStore, (state) => state.open);
  useShortcutActions(paletteActions);
  return (
    <Dialog open={open} onOpenChange={(next) => commandPaletteStore.getState().setOpen(next)}>
      <DialogContent
        zuno="command-palette-dialog"
        title={t("title")}
        hideTitle
        hideClose
        size="md"
        initialFocus="[data-zuno-part=input]"
        className="top-[20vh] max-h-[70vh] -translate-y-0 gap-0 overflow-hidden p-0"
      >
        <Palette />
      </DialogContent>
    </Dialog>
  );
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

/** The palette's passes: `search` aborts the running pass and starts one for the new text, so a
 * letter's commands are set in the same update as the letter itself; the opening runs the empty
 * query before the first paint. */
function usePalettePasses(): { state: PassState; search: (text: string) => void } {
  const [state, setState] = useState<PassState>({ answers: new Map(), busy: false });
  const last = useRef<PaletteAnswers>(new Map());
  const running = useRef<AbortController | null>(null);
  const search = useCallback((text: string) => {
    running.current?.abort();
    const controller = new AbortController();
    running.current = controller;
    const providers = orderedProviders(paletteProviderRegistry.getState().providers);
    runPalettePass(providers, text.trim(), controller.signal, last.current, (next) => {
      last.current = next.answers;
      setState(next);
    });
  }, []);
  useLayoutEffect(() => {
    search("");
    return () => running.current?.abort();
  }, [search]);
  return { state, search };
}

// The options an opening draws in its first frame, about what the list shows without scrolling;
// the rest of the empty query's 32 follow in the next render, off the opening's path.
const firstFrameOptions = 12;

function Palette() {
  const t = useTranslator("components.command_palette");
  const full = useTranslator();
  const [text, setText] = useState("");
  const [active, setActive] = useState(0);
  const {
    state: { answers, busy },
    search,
  } = usePalettePasses();
  const sections = paletteSections(orderedProviders(paletteProviderRegistry.getState().providers), answers);
  const options = sections.flatMap((section) => section.items);
  const activeIndex = options.length === 0 ? -1 : Math.min(active, options.length - 1);
  const baseId = useId();
  const listId = `${baseId}-list`;
  const optionId = (index: number) => `${baseId}-option-${index}`;
  const list = useRef<HTMLDivElement>(null);
  // The active option is always drawn, even before the deferred rest.
  const drawnCount = Math.max(useDeferredValue(options.length, Math.min(options.length, firstFrameOptions)), activeIndex + 1);

  // Only a move of the active option scrolls: the opening's and each letter's first option is
  // already in view, and a scroll there would make the browser lay the page out before the frame.
  const scrolledFor = useRef(0);
  useLayoutEffect(() => {
    if (activeIndex < 0 || scrolledFor.current === activeIndex) return;
    scrolledFor.current = activeIndex;
    list.current?.querySelector(`[id="${CSS.escape(optionId(activeIndex))}"]`)?.scrollIntoView({ block: "nearest" });
  });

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
    setActive(next);
  };

  const starts = sections.map((_, at) => sections.slice(0, at).reduce((sum, section) => sum + section.items.length, 0));
  return (
    <div data-zuno="command-palette" className="flex min-h-0 flex-col">
      <div className="flex items-center gap-2 border-b border-border px-4">
        <Search className="size-4 shrink-0 text-muted-foreground" aria-hidden />
        <input
          data-zuno-part="input"
          role="combobox"
          aria-expanded="true"
          aria-controls={listId}
          aria-autocomplete="list"
          aria-label={t("input_label")}
          aria-activedescendant={activeIndex >= 0 ? optionId(activeIndex) : undefined}
          placeholder={t("placeholder")}
          autoComplete="off"
          spellCheck={false}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            setActive(0);
            search(event.target.value);
          }}
          onKeyDown={onKeyDown}
          className="h-12 min-w-0 flex-1 bg-transparent text-sm outline-none placeholder:text-muted-foreground"
        />
      </div>
      <div ref={list} id={listId} role="listbox" aria-label={t("results_label")} aria-busy={busy} className="min-h-0 flex-1 overflow-y-auto p-2">
        {options.length === 0 && <p className="px-2 py-6 text-center text-sm text-muted-foreground">{t("empty")}</p>}
        {sections.map((section, sectionAt) => {
          if ((starts[sectionAt] ?? 0) >= drawnCount) return null;
          const headingId = `${baseId}-group-${section.provider.id}`;
          return (
            <div key={section.provider.id} role="group" aria-labelledby={headingId} data-group={section.provider.id} className="flex flex-col py-1">
              <div id={headingId} role="presentation" className="px-2 py-1 text-xs font-semibold text-muted-foreground">
                {full(section.provider.groupLabel)}
              </div>
              {section.items.map((item, itemAt) => {
                const at = (starts[sectionAt] ?? 0) + itemAt;
                if (at >= drawnCount) return null;
                const selected = at === activeIndex;
                return (
                  <div
                    key={item.id}
                    id={optionId(at)}
                    role="option"
                    aria-selected={selected}
                    data-zuno-part="option"
                    data-active={selected || undefined}
                    onMouseMove={() => {
                      if (!selected) setActive(at);
                    }}
                    onMouseDown={(event) => event.preventDefault()}
                    onClick={() => runItem(item)}
                    className="flex cursor-pointer items-center gap-3 rounded-md px-2 py-1.5 text-sm data-[active]:bg-accent data-[active]:text-accent-foreground"
                  >
                    {item.icon !== undefined && <span className="inline-flex shrink-0">{item.icon}</span>}
                    <span className="flex min-w-0 flex-1 flex-col">
                      <span className="truncate">{item.label}</span>
                      {item.description !== undefined && item.description !== "" && <span className="truncate text-xs text-muted-foreground">{item.description}</span>}
                    </span>
                    {item.binding !== undefined && <ShortcutKeys binding={item.binding} className="shrink-0" />}
                  </div>
                );
              })}
            </div>
          );
        })}
      </div>
    </div>
  );
}
