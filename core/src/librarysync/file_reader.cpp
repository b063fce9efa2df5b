#include "zuno/core/librarysync/file_reader.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "zuno/core/covers/cover_store.hpp"
#include "zuno/core/mediascan/read_media_guarded.hpp"
#include "zuno/domain/app_error_text.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/file_key.hpp"

namespace zuno::core::librarysync {
namespace {

namespace log = domain::log;
using ::zuno::fs::path_display;

constexpr std::uint64_t kMaxTrackTotal = std::numeric_limits<std::int32_t>::max();

std::optional<std::string> file_key_of(const ScannedFile& item, const FileReaderParts& parts) {
    auto key = parts.file_key ? parts.file_key(item.path) : ::zuno::fs::compute_file_key(item.path);
    if (!key) {
        log::warn(kLibrarySyncTarget, "Could not compute the file key",
                  {{"path", path_display(item.path)}, {"error", key.error().display()}});
        return std::nullopt;
    }
    if (item.cue) {
        return fmt::format("{}#cue{}", *key, item.cue->number);
    }
    return std::move(*key);
}

struct CoverAnswer {
    std::optional<domain::CoverInfo> cover;
    std::optional<domain::AppError> error;  // to report; the track then has no cover
    bool embedded_stored = false;           // the embedded picture's store succeeded
};

CoverAnswer find_cover(const std::optional<std::string>& picture, const std::filesystem::path& file,
                       const FileReadRequest& request, CoverArtStore& covers) {
    const std::filesystem::path folder = file.parent_path();
    const bool has_folder = !folder.empty();
    if (picture && !picture->empty()) {
        auto stored = covers.store_embedded(*request.folders, *picture);
        if (stored) {
            return {std::move(*stored), std::nullopt, true};  // no cover also ends the search
        }
        if (has_folder) {
            if (auto image = covers.folder_image(*request.folders, folder)) {
                return {std::move(image), std::nullopt};  // the error is dropped unlogged
            }
        }
        return {std::nullopt, std::move(stored.error())};
    }
    if (has_folder) {
        return {covers.folder_image(*request.folders, folder), std::nullopt};
    }
    return {};
}

// The cover of `file`, from its embedded picture (if any) or its folder's image.
CoverAnswer cover_step(const std::optional<std::string>& picture, const std::filesystem::path& file,
                       const FileReadRequest& request, CoverArtStore& covers) {
    auto step = domain::run_contained([&] { return find_cover(picture, file, request, covers); });
    CoverAnswer answer;
    if (step) {
        answer = std::move(*step);
    } else {
        log::warn(kLibrarySyncTarget, "A picture panicked the image decoder and was skipped",
                  {{"panic", step.error().message}});
        answer.error =
            domain::AppError("ERROR_DECODE_COVER_IMAGE", domain::Severity::Warning,
                             "The image decoder panicked on a cover of: " + path_display(file));
    }
    if (answer.error) {
        log::warn(kLibrarySyncTarget, "Failed to process cover art",
                  {{"path", path_display(file)}, {"error", domain::app_error_text(*answer.error)}});
        answer.cover.reset();
    }
    return answer;
}

// Gives the tracks left waiting for a picture the cover it got: the stored cover when the store
// succeeded, else the cover step each of them takes on its own (the store tried again, then its
// folder's image), as each would have without the stage. On the storing reader's thread, also
// when the store ended in a throw.
class ClaimedPicture {
  public:
    ClaimedPicture(CoverStage& stage, std::string content_hash, const std::string& picture,
                   const FileReadRequest& request, CoverArtStore& covers)
        : stage_(stage)
        , hash_(std::move(content_hash))
        , picture_(picture)
        , request_(request)
        , covers_(covers) {}
    ClaimedPicture(const ClaimedPicture&) = delete;
    ClaimedPicture& operator=(const ClaimedPicture&) = delete;
    ~ClaimedPicture() {
        try {
            settle(std::nullopt);
        } catch (...) {
            // The waiters' promises break; the scan saves those tracks without a cover.
        }
    }

    // `answer` is the storing reader's own cover step; none when it did not finish.
    void settle(const std::optional<CoverAnswer>& answer) {
        if (settled_) {
            return;
        }
        settled_ = true;
        for (CoverStage::Waiter& waiter : stage_.release(hash_)) {
            if (answer && answer->embedded_stored) {
                waiter.cover.set_value(answer->cover);
                continue;
            }
            const std::optional<std::string> picture(picture_);
            waiter.cover.set_value(cover_step(picture, waiter.file, request_, covers_).cover);
        }
    }

  private:
    CoverStage& stage_;
    std::string hash_;
    const std::string& picture_;
    const FileReadRequest& request_;
    CoverArtStore& covers_;
    bool settled_ = false;
};

// The cover step of a read file; none and a waiting track when another reader of the scan is
// storing the same embedded picture, or when the stage took this reader's store off it.
std::optional<domain::CoverInfo> settle_cover(mediascan::ScannedMedia& media,
                                              const FileReadRequest& request,
                                              const std::shared_ptr<CoverArtStore>& covers) {
    std::optional<std::string> picture = std::move(media.cover_image);
    media.cover_image.reset();  // the picture bytes go as soon as the cover is settled
    if (!request.cover_stage || !picture || picture->empty()) {
        return cover_step(picture, media.path, request, *covers).cover;
    }
    std::string content_hash = covers::cover_content_hash(*picture);
    if (!request.cover_stage->claim(content_hash, request.item.path_text, media.path)) {
        return std::nullopt;
    }
    // Owns what it uses: it may run on another thread after this read has ended.
    const CoverStage::Store store =
        [request = request,
         picture = std::make_shared<const std::optional<std::string>>(std::move(picture)),
         hash = std::move(content_hash), file = media.path, covers] {
            ClaimedPicture claimed(*request.cover_stage, hash, **picture, request, *covers);
            CoverAnswer answer = cover_step(*picture, file, request, *covers);
            claimed.settle(answer);
            return std::move(answer.cover);
        };
    if (request.cover_stage->run_elsewhere(request.item.path_text, store)) {
        return std::nullopt;
    }
    return store();
}

// The year of a sheet date: its first four characters as four ASCII digits, 1000 to 2999.
std::optional<std::int32_t> sheet_year(std::string_view date) {
    if (date.size() < 4 ||
        !std::all_of(date.begin(), date.begin() + 4, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int year =
        (date[0] - '0') * 1000 + (date[1] - '0') * 100 + (date[2] - '0') * 10 + (date[3] - '0');
    if (year < 1000 || year > 2999) {
        return std::nullopt;
    }
    return year;
}

// Cuts the file's record down to one CUE track ending at `end_ms`.
void split_to_cue_track(domain::Track& track, const ScannedFile& item, std::int64_t end_ms) {
    const CueTrackInfo& cue = *item.cue;
    static const CueAlbumInfo kNoSheet;
    const CueAlbumInfo& sheet = cue.album ? *cue.album : kNoSheet;
    const auto start_ms = static_cast<std::int64_t>(cue.start_ms);
    domain::TrackExtras& extras = *track.extras;

    track.path = item.path_text;
    track.duration_ms = end_ms - start_ms;
    track.title = cue.title ? *cue.title : fmt::format("{:02}", cue.number);
    if (sheet.title) {
        track.album = *sheet.title;
    }
    if (cue.performer) {
        track.artist = *cue.performer;
    } else if (sheet.performer) {
        track.artist = *sheet.performer;
    }
    if (sheet.performer) {
        track.album_artist = *sheet.performer;
    }
    if (cue.songwriter) {
        track.composer = *cue.songwriter;
    }
    if (sheet.genre) {
        track.genre = *sheet.genre;
        extras.genres = {*sheet.genre};
    }
    if (sheet.date) {
        if (const auto year = sheet_year(*sheet.date)) {
            track.year = *year;
        }
        extras.date_text = *sheet.date;
    }
    track.track_num = cue.number;
    track.track_total = cue.track_total <= kMaxTrackTotal
                            ? std::optional(static_cast<std::int32_t>(cue.track_total))
                            : std::nullopt;
    track.disc_num.reset();
    track.disc_total.reset();
    track.comment.reset();

    // What belongs to the whole file, not to one of its tracks.
    track.lyrics.clear();
    extras.artists.clear();
    extras.featured.clear();
    extras.album_artists.clear();
    extras.composers.clear();
    extras.sort_title.reset();
    extras.artist_sort.reset();
    extras.mb_recording_id.reset();
    extras.mb_track_id.reset();
    extras.bpm.reset();
    extras.rg_track_gain_db.reset();
    extras.rg_track_peak.reset();
    extras.rating.reset();
    extras.has_embedded_lyrics = false;
    extras.isrc = cue.isrc;
    extras.cue = domain::CueSlice{start_ms, end_ms};
}

}  // namespace

domain::IssueReason issue_reason_for(const domain::AppError& error) {
    if (error.code() == "ERROR_OPEN_FILE") {
        return domain::IssueReason::Unreadable;
    }
    if (error.code() == "ERROR_PARSE_METADATA") {
        return domain::IssueReason::Unsupported;
    }
    return domain::IssueReason::Failed;
}

ReadOutcome read_library_file(const FileReadRequest& request, const FileReaderParts& parts) {
    const ScannedFile& item = request.item;
    std::optional<std::string> file_key = file_key_of(item, parts);

    auto media = mediascan::read_media_file_guarded(parts.read_media, item.path, request.separators,
                                                    request.sidecars.get());
    if (!media) {
        log::warn(
            kLibrarySyncTarget, "Failed to read music tags, skipping file",
            {{"path", path_display(item.path)}, {"error", domain::app_error_text(media.error())}});
        return Skipped{issue_reason_for(media.error())};
    }

    std::optional<domain::CoverInfo> cover = settle_cover(*media, request, parts.covers);
    domain::Track track = mediascan::track_from_media(std::move(*media));
    track.cover_hash = cover ? cover->hash : std::string();
    track.extras->cover = std::move(cover);

    if (item.cue) {
        const std::int64_t duration = std::max<std::int64_t>(track.duration_ms, 0);
        std::int64_t usable_end = duration;
        if (item.cue->end_ms) {
            usable_end = static_cast<std::int64_t>(
                std::min(*item.cue->end_ms, static_cast<std::uint64_t>(duration)));
        }
        if (duration <= 0 || item.cue->start_ms >= static_cast<std::uint64_t>(usable_end)) {
            log::warn(kLibrarySyncTarget, "A cue track does not fit its audio file, skipping it",
                      {{"path", path_display(item.path)}, {"track", item.cue->number}});
            return Skipped{domain::IssueReason::Unsupported};
        }
        split_to_cue_track(track, item, usable_end);
    }
    track.mtime_ms = item.mtime_ms;
    track.size = item.size_bytes;
    track.file_key = std::move(file_key);
    return track;
}

}  // namespace zuno::core::librarysync
