import { beforeEach, describe, expect, it } from "vitest";

import { effectiveBindings, shortcutRegistry, type ShortcutAction } from "./shortcut-registry";

const action = (id: string, defaultBindings: string[] = ["M"]): ShortcutAction => ({
  id,
  label: `components.shortcuts.actions.${id}`,
  group: "playback",
  scope: "app",
  defaultBindings,
  run: () => {},
});

beforeEach(() => {
  shortcutRegistry.setState({ actions: new Map(), overrides: new Map() });
});

describe("registration", () => {
  it("an unregister removes only the very entries it registered", () => {
    const { register } = shortcutRegistry.getState();
    const fromA = action("x");
    const fromB = action("x");
    const unregisterA = register([fromA, action("a.only")]);
    register([fromB]);
    unregisterA();
    const ids = [...shortcutRegistry.getState().actions.keys()];
    expect(ids).toEqual(["x"]);
    expect(shortcutRegistry.getState().actions.get("x")).toBe(fromB);
  });

  it("re-registering keeps an id's place; a new id goes to the end", () => {
    const { register } = shortcutRegistry.getState();
    register([action("one"), action("two")]);
    register([action("three"), action("one")]);
    expect([...shortcutRegistry.getState().actions.keys()]).toEqual(["one", "two", "three"]);
  });
});

describe("effective bindings", () => {
  const mute = action("playback.mute", ["M", "ctrl+m"]);
  const rows: [string, Map<string, string[]>, string[]][] = [
    ["no override keeps the defaults, canonical", new Map(), ["M", "Ctrl+M"]],
    ["an override for another id changes nothing", new Map([["playback.toggle", ["K"]]]), ["M", "Ctrl+M"]],
    ["an empty override unbinds", new Map([["playback.mute", []]]), []],
    ["an unparsable text is dropped, the others work", new Map([["playback.mute", ["Ctrl+", "shift+alt+u"]]]), ["Alt+Shift+U"]],
    ["an override written Shift+? is ?", new Map([["playback.mute", ["Shift+?"]]]), ["?"]],
  ];
  it.each(rows)("%s", (_why, overrides, expected) => {
    expect(effectiveBindings(mute, overrides)).toEqual(expected);
  });
});
