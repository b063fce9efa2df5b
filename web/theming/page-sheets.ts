// Where the theme and the user's stylesheets go in the document. Where the web view can construct
// stylesheets, three are made once per document: the theme's (one `:root {}` rule), the global
// user sheet and the theme's user sheet, adopted after the page's own stylesheet in that order.
// Without them the theme goes inline on the root and each user sheet into a style element of the
// head, the theme's after the global one.
import { whenIdle } from "../ui/when-idle";
import { optionalCssProperties, writeCssProperties, type CssProperty } from "./theme-css";

export type UserCssScope = "global" | "theme";

interface ConstructedSheets {
  theme: CSSStyleSheet;
  rule: CSSStyleRule;
  user: Record<UserCssScope, CSSStyleSheet>;
}

interface PageSheets {
  constructed: ConstructedSheets | null;
  /** The theme properties written last: a property the next theme lacks is removed, and an apply
   * that changes none writes nothing (any write makes the web view restyle every element). */
  written: CssProperty[];
  /** The user sheets' texts as last replaced, so an unchanged one is not replaced again. */
  userTexts: Record<UserCssScope, string>;
  /** Counts the theme changes that held transitions back: only the latest one lets them go. */
  holds: number;
}

const elementIds: Record<UserCssScope, string> = { global: "zuno-user-css", theme: "zuno-user-css-theme" };

// Kept with the document they were made for: one set per page.
const perDocument = new WeakMap<Document, PageSheets>();

function construct(doc: Document): ConstructedSheets | null {
  const view = doc.defaultView;
  try {
    const Sheet = view?.CSSStyleSheet;
    if (typeof Sheet !== "function" || typeof Sheet.prototype.replaceSync !== "function" || !("adoptedStyleSheets" in doc)) return null;
    const theme = new Sheet();
    theme.replaceSync(":root {}");
    const rule = theme.cssRules[0];
    if (!(rule instanceof view!.CSSStyleRule)) return null;
    return { theme, rule, user: { global: new Sheet(), theme: new Sheet() } };
  } catch {
    return null;
  }
}

function sheetsOf(doc: Document): PageSheets {
  let sheets = perDocument.get(doc);
  if (!sheets) {
    sheets = { constructed: construct(doc), written: [], userTexts: { global: "", theme: "" }, holds: 0 };
    perDocument.set(doc, sheets);
  }
  return sheets;
}

/** Puts the three sheets back at the end of the adopted list when another piece dropped one. */
function adopt(doc: Document, sheets: ConstructedSheets): void {
  const ours = [sheets.theme, sheets.user.global, sheets.user.theme];
  const adopted = doc.adoptedStyleSheets;
  if (ours.every((sheet) => adopted.includes(sheet))) return;
  doc.adoptedStyleSheets = [...adopted.filter((sheet) => !ours.includes(sheet)), ...ours];
}

/** The root's mark while a theme change paints: the stylesheet holds every transition back. */
const themeChangingAttribute = "data-theme-changing";
/** The root's mark from a theme change until the page is next idle: the stylesheet leaves the
 * contents of closed dialogs kept in the page unstyled meanwhile. */
const themeSettlingAttribute = "data-theme-settling";

/**
 * Marks the root for a theme change, so the new colours paint at once instead of starting a
 * transition on every element (starting them costs the change's frame more than the colours
 * themselves). The contents of closed kept dialogs (the command palette holds a third of the
 * shell's elements) are not restyled in the change's frame: once the page is idle after it, they
 * take the new colours in a frame of their own, transitions still held, and the frame after that
 * gives transitions back.
 */
function holdTransitions(doc: Document, sheets: PageSheets): void {
  const view = doc.defaultView;
  if (!view) return;
  const hold = ++sheets.holds;
  const root = doc.documentElement;
  root.setAttribute(themeChangingAttribute, "");
  root.setAttribute(themeSettlingAttribute, "");
  // Called in the change's frame, so the idle time comes after it has painted.
  view.requestAnimationFrame(() =>
    whenIdle(() => {
      if (sheets.holds !== hold) return;
      root.removeAttribute(themeSettlingAttribute);
      view.requestAnimationFrame(() =>
        view.requestAnimationFrame(() => {
          if (sheets.holds === hold) root.removeAttribute(themeChangingAttribute);
        }),
      );
    }),
  );
}

const sameProperties = (a: readonly CssProperty[], b: readonly CssProperty[]) =>
  a.length === b.length && a.every(([name, value], i) => b[i]![0] === name && b[i]![1] === value);

/**
 * Writes the theme's properties (every name the theme may set is listed in `names`, so one the
 * start-up script put inline on the root is handed over to the sheet, where user stylesheets can
 * override it) and sets the root's density.
 */
export function applyThemeProperties(doc: Document, list: readonly CssProperty[], names: readonly string[], density: string | null): void {
  const sheets = sheetsOf(doc);
  const root = doc.documentElement;
  const changed = !sameProperties(sheets.written, list);
  const listed = new Set(list.map(([name]) => name));
  const stale = sheets.written.map(([name]) => name).filter((name) => !listed.has(name));
  // The first theme only takes over what the start-up script painted: nothing changes colour.
  if (changed && sheets.written.length > 0) holdTransitions(doc, sheets);
  if (sheets.constructed) {
    adopt(doc, sheets.constructed);
    if (changed) {
      const style = sheets.constructed.rule.style;
      for (const name of stale) style.removeProperty(name);
      writeCssProperties(style, list);
    }
    for (const name of new Set([...listed, ...optionalCssProperties, ...names, ...stale])) root.style.removeProperty(name);
  } else if (changed) {
    for (const name of stale) root.style.removeProperty(name);
    writeCssProperties(root.style, list);
  }
  sheets.written = [...list];
  if (density) root.setAttribute("data-density", density);
  else root.removeAttribute("data-density");
}

function styleElement(doc: Document, scope: UserCssScope): HTMLStyleElement {
  const found = doc.getElementById(elementIds[scope]);
  if (found instanceof HTMLStyleElement) return found;
  const element = doc.createElement("style");
  element.id = elementIds[scope];
  element.setAttribute("data-zuno", "user-css");
  return element;
}

/** Puts one user stylesheet's text in place (none for null or an empty text). */
export function applyUserCss(doc: Document, scope: UserCssScope, text: string | null): void {
  const sheets = sheetsOf(doc);
  if (sheets.constructed) {
    adopt(doc, sheets.constructed);
    const next = text ?? "";
    if (sheets.userTexts[scope] !== next) sheets.constructed.user[scope].replaceSync(next);
    sheets.userTexts[scope] = next;
    return;
  }
  if (!text) {
    doc.getElementById(elementIds[scope])?.remove();
    return;
  }
  const element = styleElement(doc, scope);
  if (element.textContent !== text) element.textContent = text;
  doc.head.append(element);
  if (scope === "global") {
    const themed = doc.getElementById(elementIds.theme);
    if (themed) doc.head.append(themed);
  }
}
