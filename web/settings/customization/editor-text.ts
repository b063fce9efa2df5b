// The stylesheet editor's document against the file's text, without joining the document into
// one string on every key: documents of another length differ at once.
import type { Text } from "@codemirror/state";

/** Whether `doc` reads as `text` (`doc.toString() === text`). */
export function sameText(doc: Text, text: string): boolean {
  return doc.length === text.length && doc.toString() === text;
}
