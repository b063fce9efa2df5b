// The visualizer's pickers and drivers over the fake core. The style picker and the settings
// panel list the page's styles and a test-only WebGL2 style; `webgl=1` adds a visualizer of that
// style whose drawer counts what the driver asks of it (`window.__webglDrawer`), and `playing=1`
// sets the player playing, and `style=<id>&width=<px>&height=<px>` adds a visualizer of that page
// style at that size, fixed at the window's top left (the benchmark's canvas).
import { QueryClientProvider } from "@tanstack/react-query";

import { queryClient } from "../../ipc/query-client";
import { playerStore } from "../../ipc/player-store";
import { Visualizer } from "../../visualizer/visualizer";
import { VisualizerStylePicker } from "../../visualizer/visualizer-style-picker";
import { visualizerPresets } from "../../visualizer/visualizer-presets";
import type { VisualizerPreset } from "../../visualizer/preset-types";

const params = new URLSearchParams(window.location.search);

interface DrawerCounts {
  init: number;
  resize: number;
  render: number;
  dispose: number;
}
const counts: DrawerCounts = { init: 0, resize: 0, render: 0, dispose: 0 };
(window as unknown as { __webglDrawer: DrawerCounts }).__webglDrawer = counts;

function CircleThumbnail({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 28 18" aria-hidden className={className}>
      <circle cx={14} cy={9} r={6} fill="currentColor" />
    </svg>
  );
}

const webglTestPreset: VisualizerPreset = {
  id: "gallery-webgl",
  nameKey: "components.visualizer_presets.bars_name",
  kind: "webgl2",
  schema: [],
  Thumbnail: CircleThumbnail,
  create: () => {
    let gl: WebGL2RenderingContext | null = null;
    return {
      init: (context) => {
        counts.init += 1;
        gl = context as WebGL2RenderingContext;
      },
      resize: () => {
        counts.resize += 1;
      },
      render: () => {
        counts.render += 1;
        gl?.clearColor(0.9, 0.4, 0.5, 1);
        gl?.clear(gl.COLOR_BUFFER_BIT);
      },
      dispose: () => {
        counts.dispose += 1;
      },
    };
  },
};

const galleryPresets = [...visualizerPresets, webglTestPreset];

const benchPreset = visualizerPresets.find((preset) => preset.id === params.get("style"));
const benchSize = { width: Number(params.get("width") ?? 96), height: Number(params.get("height") ?? 32) };

if (window.location.pathname === "/player/visualizer" && params.get("playing") === "1") playerStore.setState({ status: "playing" });

export function VisualizerRow() {
  return (
    <QueryClientProvider client={queryClient}>
      <div style={{ padding: 24, width: 640 }}>
        <VisualizerStylePicker presets={galleryPresets} />
        {benchPreset !== undefined && (
          <div id="bench-visualizer" style={{ position: "fixed", left: 0, top: 0, ...benchSize }}>
            <Visualizer preset={benchPreset} settings={{}} className="size-full" />
          </div>
        )}
        {params.get("webgl") === "1" && <Visualizer preset={webglTestPreset} settings={{}} className="mt-4 h-24 w-48" />}
      </div>
    </QueryClientProvider>
  );
}
