// Which presses on the custom title bar move the window: a primary-button press whose target is
// not inside an interactive element. The same rule serves the compact players' frame.

const interactive =
  'button,a,input,select,textarea,summary,[role="button"],[role="switch"],[role="slider"],[role="menuitem"],[contenteditable=""],[contenteditable="true"],[contenteditable="plaintext-only"],[data-no-drag]';

export function isDragTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target instanceof HTMLElement && target.isContentEditable) return false;
  return target.closest(interactive) === null;
}
