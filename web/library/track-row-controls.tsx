// The controls inside a track row and a grid card: the cover, the like button and the stars.
// A row's controls take their texts and actions from the table (`TrackRowContext`), so a row
// holds no translator, cache or tooltip of its own; the table's one delegated tooltip shows the
// like button's label.
import { Heart } from "lucide-react";

import { buttonVariants } from "../ui/button";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import { RatingStars } from "../ui/rating-stars";
import { rateOneTrack, type TrackMutations } from "./track-mutations";
import type { TrackRowDto } from "../ipc/generated/wire-types";

// Made once, so a row drawn again hands React the same icon and nothing below it is compared.
const heartPlain = <Heart aria-hidden />;
const heartLiked = <Heart className="fill-primary text-primary" aria-hidden />;

/** The texts a row shows, looked up once per table. */
export interface TrackRowLabels {
  playRow: (title: string) => string;
  likeTrack: (title: string) => string;
  unknownTitle: string;
}

/** The 40 px cover beside the title; a blank box of the same elements while the row loads. */
export function RowCover({ row }: { row: TrackRowDto | undefined }) {
  return <Cover hash={row?.coverHash} name={row ? row.album || row.title : ""} size="sm" pending={!row} />;
}

/** The square cover of a grid card, asked for at 240 px. */
export function CardCover({ row }: { row: TrackRowDto }) {
  return <Cover hash={row.coverHash} name={row.album || row.title} size="fill" pixels={240} className="rounded-none" />;
}

const likeBase = buttonVariants({ variant: "ghost", size: "icon-sm" });
const likeLiked = cn(likeBase);
const likeUnliked = cn(likeBase, "opacity-0 group-hover/row:opacity-100 focus-visible:opacity-100");
const preventDefault = (event: { preventDefault: () => void }) => event.preventDefault();
const stopPropagation = (event: { stopPropagation: () => void }) => event.stopPropagation();

/**
 * The row's like button, the same control as `LikeButton`: invisible unless the track is liked
 * or the row is hovered or has focus inside. While the row loads (no `row`) the same button is
 * there, not displayed, with nothing to name or press, so the row that arrives keeps it.
 */
export function RowLike({ row, labels, mutations }: { row: TrackRowDto | undefined; labels: TrackRowLabels; mutations: TrackMutations }) {
  return (
    <button
      type="button"
      data-zuno={row ? "like-button" : undefined}
      data-liked={row?.liked || undefined}
      data-tooltip={row ? true : undefined}
      aria-label={row ? labels.likeTrack(row.title || labels.unknownTitle) : undefined}
      aria-pressed={row?.liked}
      disabled={!row}
      className={!row ? "hidden" : row.liked ? likeLiked : likeUnliked}
      onMouseDown={preventDefault}
      onClick={(event) => {
        event.stopPropagation();
        if (row) void mutations.toggle(row);
      }}
      onDoubleClick={stopPropagation}
    >
      {row?.liked ? heartLiked : heartPlain}
    </button>
  );
}

/** Faded unless the track is rated or the row is hovered, selected or active in a focused table. */
export function RowRating({ row, mutations }: { row: TrackRowDto; mutations: TrackMutations }) {
  return (
    <RatingStars
      track={row}
      tabIndex={-1}
      onRate={(value) => rateOneTrack(mutations, row, value)}
      className={cn(
        row.rating === null &&
          "opacity-25 group-hover/row:opacity-100 group-data-[selected]/row:opacity-100 [[data-focused]_[data-active]_&]:opacity-100",
      )}
    />
  );
}
