// Turns a key press into at most one action: the first enabled action, in scope order and then
// registry order, whose effective bindings hold the press's binding.
import { bindingFromEvent } from "./binding";
import { effectiveBindings, type ShortcutAction, type ShortcutOverrides, type ShortcutScope } from "./shortcut-registry";

const textFields = 'input,textarea,select,[contenteditable=""],[contenteditable="true"]';
const pressableControls =
  'button,a[href],summary,[role="button"],[role="menuitem"],[role="menuitemcheckbox"],[role="option"],[role="tab"],[role="checkbox"],[role="switch"],[role="slider"],[role="combobox"],[role="treeitem"]';
const keyOwningWidgets = '[role="menu"],[role="menubar"],[role="listbox"],[role="combobox"]';

interface ScopeStep {
  scope: ShortcutScope;
  /** Only actions of the playback group count in this step. */
  playbackOnly: boolean;
}

/** The scopes that apply to a press on `target`, in order of precedence. */
export function scopesFor(target: Element | null, doc: Document): ScopeStep[] {
  const modals = Array.from(doc.querySelectorAll('[aria-modal="true"]'));
  if (modals.length > 0) {
    const allPlayback = modals.every((modal) => modal.getAttribute("data-shortcuts") === "playback");
    if (!allPlayback) return [{ scope: "dialog", playbackOnly: false }];
    return [
      { scope: "dialog", playbackOnly: false },
      { scope: "app", playbackOnly: true },
    ];
  }
  if (target?.closest('[data-shortcut-scope="list"]')) {
    return [
      { scope: "list", playbackOnly: false },
      { scope: "app", playbackOnly: false },
    ];
  }
  return [{ scope: "app", playbackOnly: false }];
}

export interface PressLike {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
  repeat: boolean;
  isComposing: boolean;
  defaultPrevented: boolean;
  target: EventTarget | null;
}

/** The action a press runs, or undefined when the press is left alone. */
export function findShortcut(press: PressLike, actions: Iterable<ShortcutAction>, overrides: ShortcutOverrides, doc: Document): ShortcutAction | undefined {
  if (press.defaultPrevented || press.isComposing) return undefined;
  const binding = bindingFromEvent(press);
  if (binding === undefined) return undefined;
  const target = press.target instanceof Element ? press.target : null;
  const inTextField = !!target?.matches(textFields);
  if ((binding === "Space" || binding === "Enter") && target?.matches(pressableControls)) return undefined;
  if (!press.ctrlKey && !press.altKey && target?.closest(keyOwningWidgets)) return undefined;
  // The actions this press could run in any scope, in registry order. A key typed into a text
  // field mostly has none, and then the scopes (a search of the whole document for modals) are
  // not worked out at all.
  const list = Array.from(actions).filter(
    (action) => !(inTextField && !action.allowInInput) && !(press.repeat && !action.allowRepeat) && effectiveBindings(action, overrides).includes(binding),
  );
  if (list.length === 0) return undefined;
  for (const step of scopesFor(target, doc)) {
    for (const action of list) {
      if (action.scope !== step.scope) continue;
      if (step.playbackOnly && action.group !== "playback") continue;
      if (action.isEnabled && !action.isEnabled()) continue;
      return action;
    }
  }
  return undefined;
}
