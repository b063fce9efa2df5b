// The rules of the shortcut editors, apart from the rows: what a captured key becomes for an
// in-app action (checked against the effective bindings of the other actions of its scope), the
// check before an action's override is removed, and what a captured key becomes for a
// system-wide action (checked against the other system-wide keys).
import { bindingFromEvent, type KeyLike } from "../../shortcuts/binding";
import { globalAcceleratorFromEvent, globalKeyProblem, type GlobalKeyProblem, type PhysicalKeyLike } from "../../shortcuts/global-accelerator";
import { effectiveBindings, type ShortcutAction, type ShortcutOverrides } from "../../shortcuts/shortcut-registry";

export type OverrideMap = Readonly<Record<string, readonly string[]>>;

type ActionLike = Pick<ShortcutAction, "id" | "defaultBindings" | "scope">;

export type AppCapture<A> = { kind: "unusable" } | { kind: "taken"; by: A } | { kind: "saved"; binding: string; overrides: Record<string, string[]> };

const asOverrides = (map: OverrideMap): ShortcutOverrides => new Map(Object.entries(map));

/** The first other action of the same scope whose effective bindings hold any of `bindings`. */
function holder<A extends ActionLike>(actions: readonly A[], self: A, bindings: readonly string[], overrides: ShortcutOverrides): A | undefined {
  return actions.find((other) => other.id !== self.id && other.scope === self.scope && effectiveBindings(other, overrides).some((b) => bindings.includes(b)));
}

export function captureAppKey<A extends ActionLike>(actions: readonly A[], self: A, map: OverrideMap, event: KeyLike): AppCapture<A> {
  const binding = bindingFromEvent(event);
  if (binding === undefined) return { kind: "unusable" };
  const by = holder(actions, self, [binding], asOverrides(map));
  if (by) return { kind: "taken", by };
  return { kind: "saved", binding, overrides: { ...structuredClone(map as Record<string, string[]>), [self.id]: [binding] } };
}

export type ResetCheck<A> = { kind: "taken"; by: A } | { kind: "saved"; overrides: Record<string, string[]> };

/** Removes the action's override, unless its defaults are now another action's keys. */
export function resetAppKey<A extends ActionLike>(actions: readonly A[], self: A, map: OverrideMap): ResetCheck<A> {
  const rest = Object.fromEntries(Object.entries(map).filter(([id]) => id !== self.id).map(([id, list]) => [id, [...list]]));
  const by = holder(actions, self, effectiveBindings({ id: self.id, defaultBindings: self.defaultBindings }, new Map()), asOverrides(rest));
  return by ? { kind: "taken", by } : { kind: "saved", overrides: rest };
}

export type GlobalCapture = { kind: "problem"; reason: GlobalKeyProblem } | { kind: "taken"; by: string } | { kind: "saved"; accelerator: string; map: Record<string, string> };

export function captureGlobalKey(map: Readonly<Record<string, string>>, actionId: string, event: PhysicalKeyLike): GlobalCapture {
  const accelerator = globalAcceleratorFromEvent(event);
  if (accelerator === undefined) return { kind: "problem", reason: globalKeyProblem(event) ?? "needs_modifier" };
  const by = Object.entries(map).find(([id, text]) => id !== actionId && text === accelerator)?.[0];
  if (by !== undefined) return { kind: "taken", by };
  return { kind: "saved", accelerator, map: { ...map, [actionId]: accelerator } };
}
