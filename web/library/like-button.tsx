// The heart of a track: pressed while liked, flips the like through the optimistic mutation.
// It keeps focus where it was and its clicks never reach the row under it.
import { Heart } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { IconButton } from "../ui/icon-button";
import { useTrackMutations } from "./track-mutations";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface LikeButtonProps {
  track: Pick<TrackRowDto, "id" | "title" | "liked">;
  size?: "sm" | "md" | "lg";
  className?: string;
  tabIndex?: number;
}

export function LikeButton({ track, size = "sm", className, tabIndex }: LikeButtonProps) {
  const t = useTranslator();
  const { toggle } = useTrackMutations();
  const title = track.title || t("components.track_info_panel.unknown_title");
  return (
    <IconButton
      data-zuno="like-button"
      data-liked={track.liked || undefined}
      label={t("components.track_actions.like_track", { title })}
      aria-pressed={track.liked}
      size={size}
      tabIndex={tabIndex}
      className={className}
      onMouseDown={(event) => event.preventDefault()}
      onClick={(event) => {
        event.stopPropagation();
        void toggle(track);
      }}
      onDoubleClick={(event) => event.stopPropagation()}
    >
      <Heart className={cn(track.liked && "fill-primary text-primary")} aria-hidden />
    </IconButton>
  );
}
