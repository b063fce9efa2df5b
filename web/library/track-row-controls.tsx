// The controls inside a track row and a grid card: the cover, the like button and the stars.
import type { TrackRowDto } from "../ipc/wire-catalog";
import { cn } from "../ui/cn";
import { RatingStars } from "../ui/rating-stars";

export function RowCover({ row }: { row: TrackRowDto }) {
  return <div aria-hidden data-cover-hash={row.coverHash ?? undefined} className="size-10 shrink-0 rounded-md bg-muted" />;
}

export function CardCover({ row }: { row: TrackRowDto }) {
  return <div aria-hidden data-cover-hash={row.coverHash ?? undefined} className="size-full bg-muted" />;
}

export function RowLike({ row }: { row: TrackRowDto }) {
  return <span className={cn(!row.liked && "invisible")} />;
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
