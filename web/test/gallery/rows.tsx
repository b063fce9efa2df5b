// The gallery's rows by path.
import type { ReactElement } from "react";

import { BridgeRow } from "./bridge-row";
import { ContactRow } from "./contact-row";
import { ControlsRow } from "./controls-row";
import { CrashRow } from "./crash-row";
import { DndRow } from "./dnd-row";
import { ErrorsRow } from "./errors-row";
import { FontsRow } from "./fonts-row";
import { LabelsRow } from "./labels-row";
import { LanguageRow } from "./language-row";
import { MenusRow } from "./menus-row";
import { OverlaysRow } from "./overlays-row";
import { OverridesRow } from "./overrides-row";
import { PaletteRow } from "./palette-row";
import { PlaylistsRow } from "./playlists-row";
import { PolicyRow } from "./policy-row";
import { RoutesRow } from "./routes-row";
import { ShortcutsRow } from "./shortcuts-row";
import { SliderRow } from "./slider-row";
import { SplashRow } from "./splash-row";
import { StylesheetRow } from "./stylesheet-row";
import { ToastsRow } from "./toasts-row";
import { TilesRow } from "./tiles-row";
import { TooltipRow } from "./tooltip-row";
import { TrackDetailsRow } from "./track-details-row";
import { TracksRow } from "./tracks-row";
import { VisualizerRow } from "./visualizer-row";
import { WrongRow } from "./wrong-row";

export const rows: Record<string, () => ReactElement> = {
  "/bridge": () => <BridgeRow />,
  "/errors": () => <ErrorsRow />,
  "/fonts": () => <FontsRow />,
  "/language": () => <LanguageRow />,
  "/policy": () => <PolicyRow />,
  "/stylesheet": () => <StylesheetRow />,
  "/wrong": () => <WrongRow />,
  "/routes": () => <RoutesRow />,
  "/start/splash": () => <SplashRow />,
  "/start/contact": () => <ContactRow />,
  "/start/crash": () => <CrashRow />,
  "/start/overrides": () => <OverridesRow />,
  "/ui/controls": () => <ControlsRow />,
  "/ui/dnd": () => <DndRow />,
  "/ui/menus": () => <MenusRow />,
  "/ui/overlays": () => <OverlaysRow />,
  "/ui/palette": () => <PaletteRow />,
  "/ui/shortcuts": () => <ShortcutsRow />,
  "/ui/slider": () => <SliderRow />,
  "/ui/toasts": () => <ToastsRow />,
  "/ui/tooltip": () => <TooltipRow />,
  "/library/tracks": () => <TracksRow />,
  "/library/albums": () => <TilesRow />,
  "/collections/labels": () => <LabelsRow />,
  "/collections/playlists": () => <PlaylistsRow />,
  "/library/track-details": () => <TrackDetailsRow />,
  "/player/visualizer": () => <VisualizerRow />,
};
