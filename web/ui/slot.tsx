// Merges a wrapper's properties into its single child element: classes joined, styles merged,
// event handlers chained (the child's first), refs combined; other child properties win.
import { Children, cloneElement, isValidElement, type ReactElement, type ReactNode, type Ref, type RefCallback } from "react";

import { cn } from "./cn";

type Props = Record<string, unknown>;

/** One ref callback that sets every given ref. */
export function composeRefs<T>(...refs: (Ref<T> | undefined)[]): RefCallback<T> {
  return (value) => {
    for (const ref of refs) {
      if (typeof ref === "function") ref(value);
      else if (ref) (ref as { current: T | null }).current = value;
    }
  };
}

export function mergeProps(outer: Props, inner: Props): Props {
  const merged: Props = { ...outer, ...inner };
  for (const [name, value] of Object.entries(outer)) {
    const own = inner[name];
    if (/^on[A-Z]/.test(name) && typeof value === "function" && typeof own === "function") {
      merged[name] = (...args: unknown[]) => {
        own(...args);
        value(...args);
      };
    }
  }
  if (outer.className !== undefined || inner.className !== undefined) {
    merged.className = cn(outer.className as string, inner.className as string);
  }
  if (outer.style || inner.style) merged.style = { ...(outer.style as object), ...(inner.style as object) };
  if (outer.ref || inner.ref) merged.ref = composeRefs(outer.ref as Ref<unknown>, inner.ref as Ref<unknown>);
  return merged;
}

/** The single element child; a programming error otherwise. */
export function onlyElement(children: ReactNode, owner: string): ReactElement<Props> {
  const child = Children.only(children);
  if (!isValidElement<Props>(child)) throw new Error(`${owner} needs exactly one element child.`);
  return child;
}

export function Slot({ children, ...props }: Props & { children?: ReactNode }) {
  const child = onlyElement(children, "Slot");
  return cloneElement(child, mergeProps(props, child.props));
}
