// The text surface of the stylesheet editor: an editor that draws only the lines in view, so a key
// into a long stylesheet lays out and paints a screenful rather than the whole text. Loaded with
// the Customization tab, outside the entry module. It keeps what is typed itself: `text` is written
// into it only while `showText` holds (no unsaved text: the file loaded, read again or reverted
// to), and each edit is reported through `onEdit` with the editor's own document, which is joined
// into one string only when it is read. Mod+S saves.
import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { Annotation, Compartment, EditorState, type Text, Transaction } from "@codemirror/state";
import { EditorView, keymap, lineNumbers } from "@codemirror/view";
import { useLayoutEffect, useRef, useState } from "react";

export interface CssCodeViewProps {
  text: string;
  /** Whether `text` is what the editor should hold (there is no unsaved text to keep). */
  showText: boolean;
  disabled: boolean;
  label: string;
  describedBy: string;
  /** Called in the editor's update with the edited document (immutable: each edit gives a new one). */
  onEdit: (next: Text) => void;
  onSave: () => void;
}

/** Marks the page's own writes, which are not edits. */
const fromPage = Annotation.define<boolean>();

const look = EditorView.theme({
  "&": { height: "100%", minWidth: "0", flex: "1 1 0%", fontSize: "0.75rem", backgroundColor: "transparent", color: "var(--foreground)" },
  "&.cm-focused": { outline: "none" },
  ".cm-scroller": { fontFamily: "var(--font-mono)", lineHeight: "1.25rem", overflow: "auto" },
  ".cm-content": { padding: "0.5rem 0", caretColor: "var(--foreground)" },
  ".cm-line": { padding: "0 0.75rem" },
  ".cm-cursor, .cm-dropCursor": { borderLeftColor: "var(--foreground)" },
  "&.cm-focused .cm-selectionBackground, .cm-selectionBackground, ::selection": {
    backgroundColor: "color-mix(in oklab, var(--ring) 30%, transparent)",
  },
  ".cm-gutters": {
    backgroundColor: "color-mix(in oklab, var(--muted) 40%, transparent)",
    color: "var(--muted-foreground)",
    borderRight: "1px solid var(--border)",
    userSelect: "none",
  },
  ".cm-lineNumbers": { minWidth: "3rem" },
  ".cm-lineNumbers .cm-gutterElement": { padding: "0 0.5rem", textAlign: "end" },
  "&.cm-editor[aria-disabled=true], .cm-content[aria-disabled=true]": { opacity: "0.6" },
});

const contentAttributes = (props: Pick<CssCodeViewProps, "label" | "describedBy" | "disabled">) =>
  EditorView.contentAttributes.of({
    "data-zuno-part": "text",
    "aria-label": props.label,
    "aria-describedby": props.describedBy,
    "aria-disabled": props.disabled ? "true" : "false",
    spellcheck: "false",
    autocorrect: "off",
    autocapitalize: "off",
  });

export default function CssCodeView(props: CssCodeViewProps) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const latest = useRef(props);
  const [settings] = useState(() => new Compartment());
  // The newest handlers and text, for the editor's callbacks made once.
  useLayoutEffect(() => {
    latest.current = props;
  });

  useLayoutEffect(() => {
    const save = () => {
      latest.current.onSave();
      return true;
    };
    const editor = new EditorView({
      parent: host.current!,
      state: EditorState.create({
        doc: latest.current.showText ? latest.current.text : "",
        extensions: [
          lineNumbers(),
          history(),
          keymap.of([{ key: "Mod-s", run: save, preventDefault: true }, ...defaultKeymap, ...historyKeymap]),
          look,
          settings.of([contentAttributes(latest.current), EditorView.editable.of(!latest.current.disabled)]),
          EditorView.updateListener.of((update) => {
            if (!update.docChanged || update.transactions.some((tr) => tr.annotation(fromPage))) return;
            latest.current.onEdit(update.state.doc);
          }),
        ],
      }),
    });
    // The gutter is hidden from assistive technology by the editor; named here for the page's tests.
    editor.dom.querySelector(".cm-gutters")?.setAttribute("data-zuno-part", "line-numbers");
    view.current = editor;
    return () => {
      editor.destroy();
      view.current = null;
    };
  }, [settings]);

  const { label, describedBy, disabled, showText, text } = props;
  useLayoutEffect(() => {
    view.current?.dispatch({ effects: settings.reconfigure([contentAttributes({ label, describedBy, disabled }), EditorView.editable.of(!disabled)]) });
  }, [settings, label, describedBy, disabled]);

  // Without unsaved text the editor shows the file; with it, the editor already holds that text.
  useLayoutEffect(() => {
    const editor = view.current;
    if (!editor || !showText) return;
    const doc = editor.state.doc;
    if (doc.length === text.length && doc.toString() === text) return;
    editor.dispatch({ changes: { from: 0, to: doc.length, insert: text }, annotations: [fromPage.of(true), Transaction.addToHistory.of(false)] });
  }, [showText, text]);

  return <div ref={host} className="flex min-w-0 flex-1 [contain:strict]" />;
}
