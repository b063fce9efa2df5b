// One track in the inspector: the cover, the title and subtitle, the like button and stars once
// the track's row is loaded, a warning for a missing file, then the six sections.
import { FolderOpen, TriangleAlert } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { presentError } from "../ipc/present-error";
import { useSettings } from "../ipc/settings-query";
import { Button } from "../ui/button";
import { Cover } from "../ui/cover";
import { RatingStars } from "../ui/rating-stars";
import { LikeButton } from "./like-button";
import { rateOneTrack, useTrackMutations } from "./track-mutations";
import { inspectorSections } from "./track-inspector-sections";
import { TrackInspectorSection } from "./track-inspector-section";
import { useTrackRow } from "./track-queries";
import type { TrackDetailsDto } from "../ipc/generated/wire-types";

const prefix = "components.track_inspector";
export const inspectorCoverPixels = 480;

async function reveal(trackId: number): Promise<void> {
  try {
    await callCommand(core.trackReveal(trackId));
  } catch (error) {
    presentError(error, { key: `${prefix}.reveal_failed` });
  }
}

export function TrackInspectorDetails({ details }: { details: TrackDetailsDto }) {
  const t = useTranslator(prefix);
  const mutations = useTrackMutations();
  const showRatings = useSettings().data?.appearance?.showRatings ?? false;
  const { row: loadedRow } = useTrackRow(details.id);
  // The row of the track whose details are shown, not of one still loading.
  const row = loadedRow?.id === details.id ? loadedRow : null;
  const title = details.title || t("unknown_title");
  const sections = inspectorSections(details);

  return (
    <div className="flex flex-col gap-5 p-4">
      <header data-zuno-part="header" className="flex flex-col gap-3">
        <Cover
          hash={details.coverHash}
          name={details.album || details.title}
          size="fill"
          pixels={inspectorCoverPixels}
          alt={t("cover_alt", { album: details.album || title })}
        />
        <div className="flex items-start gap-2">
          <div className="min-w-0 flex-1 select-text">
            <h2 data-zuno-part="title" className="break-words text-lg font-semibold font-display">
              {title}
            </h2>
            <p data-zuno-part="subtitle" className="break-words text-sm text-muted-foreground">
              {details.artist || t("unknown_artist")}
              {details.album ? ` · ${details.album}` : ""}
            </p>
          </div>
          {row && <LikeButton track={row} size="md" />}
        </div>
        {row && showRatings && <RatingStars track={row} size="md" onRate={(value) => rateOneTrack(mutations, row, value)} />}
        {details.unavailable && (
          <p data-zuno-part="unavailable" role="note" className="flex items-start gap-2 rounded-md border border-warning/40 bg-warning/10 p-2 text-sm">
            <TriangleAlert className="mt-0.5 size-4 shrink-0 text-warning" aria-hidden />
            {t("unavailable")}
          </p>
        )}
      </header>
      {sections.map((section) => (
        <TrackInspectorSection key={section.id} section={section}>
          {section.id === "file" && (
            <div data-zuno-part="actions">
              <Button variant="outline" size="sm" icon={<FolderOpen className="size-4" aria-hidden />} disabled={details.unavailable} onClick={() => void reveal(details.id)}>
                {t("reveal")}
              </Button>
            </div>
          )}
        </TrackInspectorSection>
      ))}
    </div>
  );
}
