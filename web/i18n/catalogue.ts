// The text catalogue, compiled into the module: one JSON file per key prefix and language under
// catalogue/<language>/<prefix>.json (a file holds the texts below its prefix, so areas of the
// page add their own files). Nothing is loaded at run time.
import type { Language } from "./languages";

export interface TextTree {
  [segment: string]: string | TextTree;
}

export type Catalogue = Record<Language, TextTree>;

const files = import.meta.glob<TextTree>("./catalogue/*/*.json", { eager: true, import: "default" });

function place(tree: TextTree, path: string[], texts: TextTree, file: string): void {
  let node = tree;
  for (const segment of path) {
    if (!Object.hasOwn(node, segment)) node[segment] = {};
    const next = node[segment] as string | TextTree;
    if (typeof next === "string") throw new Error(`${file}: ${segment} is a text, not a group`);
    node = next;
  }
  for (const [segment, value] of Object.entries(texts)) {
    if (Object.hasOwn(node, segment)) throw new Error(`${file}: ${segment} is defined twice`);
    node[segment] = value;
  }
}

/** Builds the catalogue from files given by path, as the module glob gives them. */
export function buildCatalogue(sources: Record<string, TextTree>): Catalogue {
  const catalogue: Catalogue = { en: {}, "pt-BR": {} };
  for (const [file, texts] of Object.entries(sources)) {
    const match = /\/catalogue\/([^/]+)\/([^/]+)\.json$/.exec(file);
    if (!match) throw new Error(`${file}: not a catalogue file`);
    const [, language, prefix] = match as unknown as [string, string, string];
    if (!(language in catalogue)) throw new Error(`${file}: no such language`);
    place(catalogue[language as Language], prefix.split("."), texts, file);
  }
  return catalogue;
}

export const catalogue: Catalogue = buildCatalogue(files);

/** The text under a dotted key, or undefined when the key names no text. */
export function lookupText(tree: TextTree, key: string): string | undefined {
  let node: string | TextTree | undefined = tree;
  for (const segment of key.split(".")) {
    if (typeof node !== "object" || !Object.hasOwn(node, segment)) return undefined;
    node = node[segment];
  }
  return typeof node === "string" ? node : undefined;
}

/** Every text key of a tree, dotted. */
export function textKeys(tree: TextTree, prefix = ""): string[] {
  return Object.entries(tree).flatMap(([segment, value]) =>
    typeof value === "string" ? [`${prefix}${segment}`] : textKeys(value, `${prefix}${segment}.`),
  );
}
