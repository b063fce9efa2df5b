// The draft of the current request, following its key; see `createDraftLoader`.
import { useEffect, useRef, useState } from "react";

import type { ContactRequest } from "../../ipc/generated/wire-types";
import { contactApi } from "./contact-api";
import { createDraftLoader, loadingDraft, type DraftLoader, type DraftView } from "./contact-draft";

export function useContactDraft(request: ContactRequest): DraftView {
  const [view, setView] = useState<DraftView>(loadingDraft);
  const loader = useRef<DraftLoader | null>(null);
  useEffect(() => {
    const made = createDraftLoader(contactApi.draft, setView);
    loader.current = made;
    return () => {
      made.dispose();
      if (loader.current === made) loader.current = null;
    };
  }, []);
  const { kind, errorCode, includeDetails } = request;
  useEffect(() => {
    loader.current?.request({ kind, errorCode, includeDetails });
  }, [kind, errorCode, includeDetails]);
  return view;
}
