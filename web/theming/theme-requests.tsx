// How the theme list asks the theme area to open an editor: a request names the base theme, the
// mode and the starting name; its key (mode, base id, time) makes every request a fresh editor.
// The channel lives with the Appearance tab, so leaving the tab drops the editor.
import { createContext, useContext } from "react";

import type { Theme } from "../ipc/generated/wire-types";

export interface EditorRequest {
  base: Theme;
  mode: "create" | "edit";
  initialName?: string;
  key: string;
}

export function editorRequest(base: Theme, mode: EditorRequest["mode"], initialName?: string): EditorRequest {
  return { base, mode, initialName, key: `${mode}:${base.id}:${Date.now()}:${performance.now()}` };
}

export const EditorRequestContext = createContext<((request: EditorRequest) => void) | null>(null);

/** Opens an editor request in the theme area (nothing outside the Appearance tab). */
export function useOpenEditor(): ((request: EditorRequest) => void) | null {
  return useContext(EditorRequestContext);
}
