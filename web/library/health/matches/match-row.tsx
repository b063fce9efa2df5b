// One song of the review with its candidates: each candidate's percentage, its buttons for the
// kind shown, and the comparison of the file's values with the recording's, every difference
// marked. Candidate texts come from the online service: they are drawn as text, never markup.
import { memo } from "react";

import { formatDuration } from "../../../i18n/formatters";
import { useTranslator } from "../../../i18n/translate";
import { HealthBadge } from "../health-badge";
import { RowButton } from "../row-button";
import { useCandidateDecision, type Decision } from "./match-actions";
import { comparedRows, describedCandidate, matchPercent, percentTone, songDetails, type ComparedRow } from "./match-rules";
import type { MatchCandidateDto, MatchReviewDto, MatchReviewKind } from "../../../ipc/generated/wire-types";

const prefix = "screens.library_health.matches";
const empty = "—";

function shown(row: ComparedRow, value: string | number | null): string {
  if (value === null) return empty;
  if (row.field === "length") return formatDuration(Number(value), { fallback: empty });
  const text = String(value);
  return text.trim() === "" ? empty : text;
}

function Comparison({ song, candidate }: { song: MatchReviewDto; candidate: MatchCandidateDto }) {
  const t = useTranslator(prefix);
  return (
    <table className="w-full max-w-[48rem] table-fixed text-left text-xs">
      <caption className="sr-only">{t("compare_caption", { title: candidate.title })}</caption>
      <thead className="text-muted-foreground">
        <tr>
          <th scope="col" className="w-24 font-normal">
            <span className="sr-only">{t("field")}</span>
          </th>
          <th scope="col" className="font-medium">
            {t("your_file")}
          </th>
          <th scope="col" className="font-medium">
            {t("musicbrainz")}
          </th>
        </tr>
      </thead>
      <tbody>
        {comparedRows(song, candidate).map((row) => (
          <tr key={row.field} data-differs={row.differs || undefined} className={row.differs ? "text-warning" : undefined}>
            <th scope="row" className="py-0.5 font-normal text-muted-foreground">
              {t(`fields.${row.field}`)}
            </th>
            <td className="truncate py-0.5" title={shown(row, row.file)}>
              {shown(row, row.file)}
            </td>
            <td className="truncate py-0.5" title={shown(row, row.candidate)}>
              {shown(row, row.candidate)}
              {row.differs && (
                <>
                  <span aria-hidden="true"> ≠</span>
                  <span className="sr-only"> {t("differs")}</span>
                </>
              )}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function CandidateButtons({ kind, trackId, candidate, onAnswered }: { kind: MatchReviewKind; trackId: number; candidate: MatchCandidateDto; onAnswered: () => void }) {
  const t = useTranslator(prefix);
  const { busy, decide } = useCandidateDecision(trackId, candidate.mbid, onAnswered);
  const described = describedCandidate(candidate);
  const button = (decision: Decision, look: "outline" | "ghost") => (
    <RowButton look={look} data-zuno-part={`match-${decision}`} aria-label={t(`${decision}_label`, { described })} disabled={busy} onClick={() => decide(decision)}>
      {t(decision)}
    </RowButton>
  );
  return (
    <div className="flex shrink-0 items-center gap-1">
      {kind === "pending" ? (
        <>
          {button("accept", "outline")}
          {button("reject", "ghost")}
        </>
      ) : (
        button("undo", "ghost")
      )}
    </div>
  );
}

function Candidate({ song, candidate, kind, onAnswered }: { song: MatchReviewDto; candidate: MatchCandidateDto; kind: MatchReviewKind; onAnswered: () => void }) {
  const t = useTranslator(prefix);
  const percent = matchPercent(candidate.confidence);
  return (
    <li data-zuno-part="match-candidate" data-confidence={percent ?? undefined} className="flex flex-col gap-2 rounded-md border border-border px-3 py-2">
      <div className="flex flex-wrap items-center gap-2">
        {percent !== null && (
          <span data-zuno-part="match-confidence">
            <HealthBadge tone={percentTone(percent)}>{t("confidence", { percent })}</HealthBadge>
          </span>
        )}
        <span className="min-w-0 flex-1 truncate text-sm" title={describedCandidate(candidate)}>
          {describedCandidate(candidate)}
        </span>
        <CandidateButtons kind={kind} trackId={song.trackId} candidate={candidate} onAnswered={onAnswered} />
      </div>
      <Comparison song={song} candidate={candidate} />
    </li>
  );
}

export const MatchRow = memo(function MatchRow({ song, kind, onAnswered }: { song: MatchReviewDto; kind: MatchReviewKind; onAnswered: () => void }) {
  const t = useTranslator(prefix);
  const title = song.title.trim() === "" ? t("untitled") : song.title;
  const details = songDetails(song);
  return (
    // A list of a thousand songs: those off screen are neither laid out nor painted until scrolled to.
    <li data-zuno-part="match-row" className="flex flex-col gap-2 rounded-md border border-border bg-card p-3 text-card-foreground [contain-intrinsic-size:auto_24rem] [content-visibility:auto]">
      <div className="flex min-w-0 flex-col gap-0.5">
        <span title={title} className="truncate font-medium">
          {title}
        </span>
        {details !== "" && (
          <span title={details} className="truncate text-xs text-muted-foreground">
            {details}
          </span>
        )}
      </div>
      <ul aria-label={t("candidates_label")} className="flex flex-col gap-2">
        {song.candidates.map((candidate) => (
          <Candidate key={candidate.mbid} song={song} candidate={candidate} kind={kind} onAnswered={onAnswered} />
        ))}
      </ul>
    </li>
  );
});
