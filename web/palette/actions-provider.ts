// The palette's "Commands" section: every enabled action of the shortcut registry that is not
// hidden from the palette, matched by its translated label, best score first and then in the
// language's collation, with its first effective binding.
import { translate } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import { effectiveBindings, shortcutRegistry, type ShortcutAction, type ShortcutOverrides } from "../shortcuts/shortcut-registry";
import { foldText } from "../i18n/fold-text";
import { foldedFuzzyScore, foldedQuery } from "./fuzzy-score";
import { emptyQueryItemLimit } from "./palette-pass";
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

/** An action's shown name, and that name in the text fold the scores compare. */
export interface CommandLabel {
  shown: string;
  folded: string;
}

/** The actions that answer `query`, ranked; `label` gives an action's shown name (and its fold). */
export function rankCommands(
  actions: Iterable<ShortcutAction>,
  query: string,
  label: (action: ShortcutAction) => string | CommandLabel,
  language: string,
): RankedCommand[] {
  const ranked: RankedCommand[] = [];
  const wanted = foldedQuery(query);
  for (const action of actions) {
    if (action.hideFromPalette) continue;
    if (action.isEnabled && !action.isEnabled()) continue;
    const named = label(action);
    const shown = typeof named === "string" ? named : named.shown;
    const score = foldedFuzzyScore(typeof named === "string" ? foldText(named) : named.folded, wanted);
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

// The shown names of the registry's actions and their folds, made once per set of actions and
// language rather than on every letter.
let shownLabels: { actions: object; language: string; labels: Map<string, CommandLabel> } | undefined;

function labelsFor(actions: object, language: string): Map<string, CommandLabel> {
  if (shownLabels?.actions !== actions || shownLabels.language !== language) shownLabels = { actions, language, labels: new Map() };
  return shownLabels.labels;
}

export const actionsProvider: PaletteProvider = {
  id: "actions",
  groupLabel: "components.command_palette.group_actions",
  order: 0,
  getItems: (query) => {
    const { actions, overrides } = shortcutRegistry.getState();
    const language = currentLanguage();
    const labels = labelsFor(actions, language);
    const label = (action: ShortcutAction) => {
      let named = labels.get(action.label);
      if (named === undefined) {
        const shown = translate(action.label, undefined, language);
        named = { shown, folded: foldText(shown) };
        labels.set(action.label, named);
      }
      return named;
    };
    // No section shows more than the empty query's cut: the rest would be made for nothing.
    return rankCommands(actions.values(), query, label, language)
      .slice(0, emptyQueryItemLimit)
      .map((ranked) => commandItem(ranked, overrides));
  },
};
