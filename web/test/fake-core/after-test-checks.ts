// What every page test checks once it has run: only listed styling hooks, no catalogue key
// shown raw, no content-security-policy violation, no command the fake had no answer for.
import { isKnownRoot, zunoParts } from "../styling-hooks";

export interface AfterTestViolations {
  unknownHooks: string[];
  rawKeys: string[];
  policyViolations: string[];
  unexpectedCommands: string[];
}

/** A text that is a catalogue key path rather than the text it names. */
const rawKeyPath = /^(components|screens|common|errors|constants)\.[A-Za-z0-9_.-]+$/;

export function unknownHooks(root: ParentNode): string[] {
  const found: string[] = [];
  for (const element of Array.from(root.querySelectorAll("[data-zuno]"))) {
    const value = element.getAttribute("data-zuno") ?? "";
    if (!isKnownRoot(value)) found.push(`data-zuno=${value}`);
  }
  for (const element of Array.from(root.querySelectorAll("[data-zuno-part]"))) {
    const value = element.getAttribute("data-zuno-part") ?? "";
    if (!zunoParts.has(value)) found.push(`data-zuno-part=${value}`);
  }
  return found;
}

export function rawKeyTexts(root: Node): string[] {
  const found: string[] = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = (node.textContent ?? "").trim();
    if (rawKeyPath.test(text)) found.push(text);
  }
  return found;
}

/** Records every policy violation of the document from now on. */
export function watchPolicyViolations(target: Document): string[] {
  const seen: string[] = [];
  target.addEventListener("securitypolicyviolation", (event) => {
    seen.push(`${event.effectiveDirective}: ${event.blockedURI || "inline"}`);
  });
  return seen;
}
