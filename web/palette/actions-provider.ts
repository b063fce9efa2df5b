// The palette's "Commands" section: every enabled action of the shortcut registry that is not
// hidden from the palette, matched by its translated label, best score first and then in the
// language's collation, with its first effective binding.
import { translate } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import { effectiveBindings, shortcutRegistry, type ShortcutAction, type ShortcutOverrides } from "../shortcuts/shortcut-registry";
import { fuzzyScore } from "./fuzzy-score";
import type { PaletteItem, PaletteProvider } from "./palette-providers";

const collators = new Map<string, Intl.Collator>();

function collatorFor(language: string): Intl.Collator {
  let collator = collators.get(language);
  if (!collator) {
    collator = new Intl.Collator(language);
    collators.set(language, collator);
  }
  return collator;
}

export interface RankedCommand {
  action: ShortcutAction;
  label: string;
  score: number;
}

/** The actions that answer `query`, ranked; `label` gives an action's shown name. */
export function rankCommands(
  actions: Iterable<ShortcutAction>,
  query: string,
  label: (action: ShortcutAction) => string,
  language: string,
): RankedCommand[] {
  const ranked: RankedCommand[] = [];
  for (const action of actions) {
    if (action.hideFromPalette) continue;
    if (action.isEnabled && !action.isEnabled()) continue;
    const shown = label(action);
    const score = fuzzyScore(shown, query);
    if (score === undefined) continue;
    ranked.push({ action, label: shown, score });
  }
  const collator = collatorFor(language);
  return ranked.sort((a, b) => b.score - a.score || collator.compare(a.label, b.label));
}

export function commandItem({ action, label }: RankedCommand, overrides: ShortcutOverrides): PaletteItem {
  const binding = effectiveBindings(action, overrides)[0];
  return { id: `action:${action.id}`, label, ...(binding === undefined ? {} : { binding }), run: () => action.run() };
}

export const actionsProvider: PaletteProvider = {
  id: "actions",
  groupLabel: "components.command_palette.group_actions",
  order: 0,
  getItems: (query) => {
    const { actions, overrides } = shortcutRegistry.getState();
    const language = currentLanguage();
    return rankCommands(actions.values(), query, (action) => translate(action.label, undefined, language), language).map((ranked) => commandItem(ranked, overrides));
  },
};
