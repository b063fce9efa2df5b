// The draft the contact panel shows: asked again whenever the request's key changes; a reply or
// failure for a key that is no longer current, or after the panel is gone, is dropped. While a
// new draft is on its way the previous one stays shown, marked as refreshing.
import { uiLog } from "../../ipc/ui-log";
import type { ContactDraft, ContactRequest } from "../../ipc/generated/wire-types";

/** The kind, the error code (empty when none) and the details switch, joined with NUL. */
export function contactRequestKey({ kind, errorCode, includeDetails }: ContactRequest): string {
  return [kind, errorCode ?? "", String(includeDetails)].join("\u0000");
}

export type DraftView =
  | { status: "loading"; draft: null; refreshing: false }
  | { status: "ready"; draft: ContactDraft; refreshing: boolean }
  | { status: "failed"; draft: null; refreshing: false };

export const loadingDraft: DraftView = { status: "loading", draft: null, refreshing: false };

export interface DraftLoader {
  /** Asks for the request's draft unless its key is already the current one. */
  request: (request: ContactRequest) => void;
  /** The panel is gone: nothing arriving later is taken. */
  dispose: () => void;
}

export function createDraftLoader(fetchDraft: (request: ContactRequest) => Promise<ContactDraft>, show: (view: DraftView) => void): DraftLoader {
  let current: string | undefined;
  let disposed = false;
  let last: DraftView = loadingDraft;
  const update = (view: DraftView) => {
    last = view;
    show(view);
  };
  return {
    request: (request) => {
      const key = contactRequestKey(request);
      if (key === current || disposed) return;
      current = key;
      if (last.draft) update({ status: "ready", draft: last.draft, refreshing: true });
      else if (last.status === "failed") update(loadingDraft);
      fetchDraft(request).then(
        (draft) => {
          if (!disposed && key === current) update({ status: "ready", draft, refreshing: false });
        },
        (error: unknown) => {
          if (disposed || key !== current) return;
          uiLog.warn("Preparing the contact draft failed", error);
          update({ status: "failed", draft: null, refreshing: false });
        },
      );
    },
    dispose: () => {
      disposed = true;
    },
  };
}
