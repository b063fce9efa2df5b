// The keyboard dispatcher and the actions every layout has. The full window mounts it with
// the shortcut overlay; the compact layouts mount it alone.
import { useRouter } from "@tanstack/react-router";

import { coreShortcuts } from "./core-shortcuts";
import { ShortcutDispatcher } from "./shortcut-dispatcher";
import { useShortcutActions } from "./use-shortcut-actions";

export function ShortcutsHost() {
  const router = useRouter();
  useShortcutActions(coreShortcuts({ navigate: (path) => void router.navigate({ to: path as never }) }));
  return <ShortcutDispatcher />;
}
