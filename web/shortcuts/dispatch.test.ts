// The dispatcher's choice against the plain rule it replaces (kept below as the reference): every
// scope step tries every action with all of its conditions. A press no action could take is
// answered without working out the scopes; every other press must still pick the same action
// and ask the same actions whether they are enabled, in the same order.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

import { bindingFromEvent } from "./binding";
import { findShortcut, scopesFor, type PressLike } from "./dispatch";
import { effectiveBindings, type ShortcutAction, type ShortcutOverrides } from "./shortcut-registry";

/** An element of a small page: its tag, attributes and parent, matched by the selector forms the
 * dispatcher uses (a tag, `tag[attr]`, `[attr]`, `[attr="value"]`, joined by commas). */
class FakeElement {
  constructor(
    readonly tag: string,
    readonly attributes: Record<string, string> = {},
    readonly parent: FakeElement | null = null,
  ) {}

  getAttribute(name: string): string | null {
    return this.attributes[name] ?? null;
  }

  matches(selectors: string): boolean {
    return selectors.split(",").some((selector) => {
      const form = /^([a-z]*)(?:\[([a-z-]+)(?:="([^"]*)")?\])?(?::not\(\[disabled\]\))?$/.exec(selector.trim());
      if (!form) throw new Error(`selector not understood: ${selector}`);
      const [, tag, name, value] = form;
      if (tag && tag !== this.tag) return false;
      if (name === undefined) return true;
      const own = this.attributes[name];
      return own !== undefined && (value === undefined || own === value);
    });
  }

  closest(selectors: string): FakeElement | null {
    return this.matches(selectors) ? this : (this.parent?.closest(selectors) ?? null);
  }
}

const fakeDocument = (modals: FakeElement[]) =>
  ({
    querySelectorAll: (selector: string) => {
      if (selector !== '[aria-modal="true"]') throw new Error(`query not understood: ${selector}`);
      return modals;
    },
  }) as unknown as Document;

/** The rule as it was: each scope step over every action, each condition in turn. */
function referenceShortcut(press: PressLike, actions: Iterable<ShortcutAction>, overrides: ShortcutOverrides, doc: Document): ShortcutAction | undefined {
  if (press.defaultPrevented || press.isComposing) return undefined;
  const binding = bindingFromEvent(press);
  if (binding === undefined) return undefined;
  const target = press.target instanceof Element ? press.target : null;
  const inTextField = !!target?.matches('input,textarea,select,[contenteditable=""],[contenteditable="true"]');
  const pressable =
    'button,a[href],summary,[role="button"],[role="menuitem"],[role="menuitemcheckbox"],[role="option"],[role="tab"],[role="checkbox"],[role="switch"],[role="slider"],[role="combobox"],[role="treeitem"]';
  if ((binding === "Space" || binding === "Enter") && target?.matches(pressable)) return undefined;
  if (!press.ctrlKey && !press.altKey && target?.closest('[role="menu"],[role="menubar"],[role="listbox"],[role="combobox"]')) return undefined;
  const list = Array.from(actions);
  for (const step of scopesFor(target, doc)) {
    for (const action of list) {
      if (action.scope !== step.scope) continue;
      if (step.playbackOnly && action.group !== "playback") continue;
      if (inTextField && !action.allowInInput) continue;
      if (press.repeat && !action.allowRepeat) continue;
      if (!effectiveBindings(action, overrides).includes(binding)) continue;
      if (action.isEnabled && !action.isEnabled()) continue;
      return action;
    }
  }
  return undefined;
}

beforeAll(() => vi.stubGlobal("Element", FakeElement));
afterAll(() => vi.unstubAllGlobals());

/** The actions, each `isEnabled` writing its id to `asked` (and answering as `enabled` says). */
function actionsFor(asked: string[], enabled: (id: string) => boolean): ShortcutAction[] {
  const action = (id: string, rest: Omit<ShortcutAction, "id" | "label" | "run" | "isEnabled">, withCheck = false): ShortcutAction => ({
    id,
    label: `components.shortcuts.actions.${id}`,
    ...rest,
    ...(withCheck
      ? {
          isEnabled: () => {
            asked.push(id);
            return enabled(id);
          },
        }
      : {}),
    run: () => {},
  });
  return [
    action("selection.all", { group: "selection", scope: "list", defaultBindings: ["Ctrl+A"] }),
    action("view.sidebar", { group: "view", scope: "app", defaultBindings: ["Ctrl+B"] }, true),
    action("playback.toggle", { group: "playback", scope: "app", defaultBindings: ["Space"] }, true),
    action("playback.mute", { group: "playback", scope: "app", defaultBindings: ["M"] }),
    action("playback.seek", { group: "playback", scope: "app", defaultBindings: ["Shift+ArrowRight"], allowRepeat: true }, true),
    action("playback.like", { group: "playback", scope: "app", defaultBindings: ["L"] }, true),
    action("list.like", { group: "selection", scope: "list", defaultBindings: ["L"] }, true),
    action("general.palette", { group: "general", scope: "app", defaultBindings: ["Ctrl+K"], allowInInput: true }, true),
    action("general.escape", { group: "general", scope: "app", defaultBindings: ["Escape"], allowInInput: true, allowRepeat: true }),
    action("view.close", { group: "view", scope: "dialog", defaultBindings: ["Ctrl+Shift+N", "Escape"] }, true),
    action("view.enter", { group: "view", scope: "dialog", defaultBindings: ["Enter"], allowInInput: true }),
  ];
}

const page = new FakeElement("div");
const list = new FakeElement("div", { "data-shortcut-scope": "list" }, page);
const menu = new FakeElement("div", { role: "menu" }, page);
const targets: [string, FakeElement | null][] = [
  ["no element", null],
  ["the page", page],
  ["a text field", new FakeElement("input", {}, page)],
  ["an editable text", new FakeElement("div", { contenteditable: "true" }, page)],
  ["a button", new FakeElement("button", {}, page)],
  ["a row of a list", new FakeElement("div", {}, list)],
  ["a text field in a list", new FakeElement("textarea", {}, list)],
  ["a menu's item", new FakeElement("div", { role: "menuitem" }, menu)],
];
const modalStates: [string, FakeElement[]][] = [
  ["no modal", []],
  ["a dialog", [new FakeElement("div", { "aria-modal": "true" })]],
  ["a playback-only modal", [new FakeElement("div", { "aria-modal": "true", "data-shortcuts": "playback" })]],
  ["a playback-only modal over a dialog", [new FakeElement("div", { "aria-modal": "true", "data-shortcuts": "playback" }), new FakeElement("div", { "aria-modal": "true" })]],
];
const presses: [string, Partial<PressLike>][] = [
  ["a letter", { key: "a" }],
  ["a digit", { key: "8" }],
  ["L", { key: "l" }],
  ["M held down", { key: "m", repeat: true }],
  ["Space", { key: " " }],
  ["Enter", { key: "Enter" }],
  ["Escape", { key: "Escape" }],
  ["Escape held down", { key: "Escape", repeat: true }],
  ["Ctrl+A", { key: "a", ctrlKey: true }],
  ["Ctrl+B", { key: "b", ctrlKey: true }],
  ["Ctrl+K", { key: "k", ctrlKey: true }],
  ["Ctrl+Shift+N", { key: "N", ctrlKey: true, shiftKey: true }],
  ["Shift+ArrowRight held down", { key: "ArrowRight", shiftKey: true, repeat: true }],
  ["Ctrl alone", { key: "Control", ctrlKey: true }],
  ["a press another handler took", { key: "m", defaultPrevented: true }],
  ["a composed letter", { key: "a", isComposing: true }],
];
const overrideSets: [string, ShortcutOverrides][] = [
  ["the default bindings", new Map()],
  ["M moved to Ctrl+M, L cleared", new Map([["playback.mute", ["Ctrl+M"]], ["playback.like", []], ["list.like", ["Ctrl+L"]]])],
];
const enabledSets: [string, (id: string) => boolean][] = [
  ["everything enabled", () => true],
  ["the first choices disabled", (id) => !["playback.like", "playback.toggle", "view.close"].includes(id)],
];

describe("findShortcut against the plain rule", () => {
  for (const [overridesName, overrides] of overrideSets)
    for (const [enabledName, enabled] of enabledSets)
      it(`picks the same action and asks the same actions, with ${overridesName} and ${enabledName}`, () => {
        for (const [modalName, modals] of modalStates)
          for (const [targetName, target] of targets)
            for (const [pressName, press] of presses) {
              const full: PressLike = { key: "", ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, repeat: false, isComposing: false, defaultPrevented: false, target: target as unknown as EventTarget, ...press };
              const askedNew: string[] = [];
              const askedOld: string[] = [];
              const chosen = findShortcut(full, actionsFor(askedNew, enabled), overrides, fakeDocument(modals))?.id;
              const expected = referenceShortcut(full, actionsFor(askedOld, enabled), overrides, fakeDocument(modals))?.id;
              const where = `${pressName} on ${targetName} with ${modalName}`;
              expect(chosen, where).toBe(expected);
              expect(askedNew, where).toEqual(askedOld);
            }
      });

  it("a letter typed into a text field does not look for modals", () => {
    const doc = { querySelectorAll: vi.fn(() => []) } as unknown as Document;
    const press: PressLike = { key: "a", ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, repeat: false, isComposing: false, defaultPrevented: false, target: targets[2]![1] as unknown as EventTarget };
    expect(findShortcut(press, actionsFor([], () => true), new Map(), doc)).toBeUndefined();
    expect(doc.querySelectorAll).not.toHaveBeenCalled();
  });
});
