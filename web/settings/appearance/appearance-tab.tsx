// The Appearance tab's sections. The theme list and the theme area share the editor request:
// the list's Edit and Duplicate open it in the area. The editor lives only while the tab is
// shown, so leaving the tab drops unsaved changes without asking. The sections after the theme
// area are drawn in the same frame when the view reaches them (a tall window), else right after
// the frame that shows the themes.
import { useCallback, useLayoutEffect, useState } from "react";

import { ThemeArea, DiscardDialog } from "../../theming/theme-area";
import { EditorRequestContext, type EditorRequest } from "../../theming/theme-requests";
import { BackgroundSection } from "./background-section";
import { FontsSection } from "./fonts-section";
import { LayoutSection } from "./layout-section";
import { ThemesSection } from "./themes-section";
import { VinylSection } from "./vinyl-section";
import { VisualizerPlacesSection } from "./visualizer-places-section";
import { VisualizerPowerSection } from "./visualizer-power-section";
import { VisualizersSection } from "./visualizers-section";
import { sectionElementId } from "../settings-registry";

/** What waits behind the discard question: another request, or closing the editor. */
type Pending = { next: EditorRequest | null } | null;

export function AppearanceTab() {
  const [request, setRequest] = useState<EditorRequest | null>(null);
  const [dirty, setDirty] = useState(false);
  const [pending, setPending] = useState<Pending>(null);

  const show = useCallback((next: EditorRequest | null) => {
    setDirty(false);
    setRequest(next);
  }, []);
  const open = useCallback((next: EditorRequest) => (request && dirty ? setPending({ next }) : show(next)), [request, dirty, show]);
  const cancel = useCallback(() => (dirty ? setPending({ next: null }) : show(null)), [dirty, show]);

  const [restShown, setRestShown] = useState(false);
  useLayoutEffect(() => {
    if (restShown) return;
    const area = document.getElementById(sectionElementId(request ? "theme_editor" : "theme_builder"));
    if (!area || area.getBoundingClientRect().bottom < window.innerHeight) {
      // Measured before the paint: this second pass is drawn in the same frame.
      // eslint-disable-next-line react-hooks/set-state-in-effect
      setRestShown(true);
      return;
    }
    // Once this frame is painted: a task queued by the frame's callback runs after its paint.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setRestShown(true), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [restShown, request]);

  return (
    <EditorRequestContext.Provider value={open}>
      <ThemesSection />
      <ThemeArea request={request} open={open} cancel={cancel} close={() => show(null)} onDirtyChange={setDirty} />
      {restShown && (
        <>
          <FontsSection />
          <LayoutSection />
          <VisualizersSection />
          <VisualizerPlacesSection />
          <VisualizerPowerSection />
          <VinylSection />
          <BackgroundSection />
        </>
      )}
      <DiscardDialog
        open={pending !== null}
        onKeep={() => setPending(null)}
        onDiscard={() => {
          const next = pending?.next ?? null;
          setPending(null);
          show(next);
        }}
      />
    </EditorRequestContext.Provider>
  );
}
