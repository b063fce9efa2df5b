// The controls inside a track row and a grid card: the cover, the like button and the stars.
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import { RatingStars } from "../ui/rating-stars";
import { LikeButton } from "./like-button";
import type { TrackRowDto } from "../ipc/generated/wire-types";

/** The 40 px cover beside the title. */
export function RowCover({ row }: { row: TrackRowDto }) {
  return <Cover hash={row.coverHash} name={row.album || row.title} size="sm" />;
}

/** The square cover of a grid card, asked for at 240 px. */
export function CardCover({ row }: { row: TrackRowDto }) {
  return <Cover hash={row.coverHash} name={row.album || row.title} size="fill" pixels={240} className="rounded-none" />;
}

/** Invisible unless the track is liked or the row is hovered or has focus inside. */
export function RowLike({ row }: { row: TrackRowDto }) {
  return <LikeButton track={row} className={cn(!row.liked && "opacity-0 group-hover/row:opacity-100 focus-visible:opacity-100")} />;
}

/** Faded unless the track is rated or the row is hovered, selected or active in a focused table. */
export function RowRating({ row }: { row: TrackRowDto }) {
  return (
    <RatingStars
      track={row}
      tabIndex={-1}
      className={cn(
        row.rating === null &&
          "opacity-25 group-hover/row:opacity-100 group-data-[selected]/row:opacity-100 [[data-focused]_[data-active]_&]:opacity-100",
      )}
    />
  );
}
