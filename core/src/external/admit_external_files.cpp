#include "zuno/core/external/admit_external_files.hpp"

#include <algorithm>
#include <array>
#include <expected>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "zuno/core/external/validate_external_file.hpp"
#include "zuno/core/mediascan/read_media_guarded.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/settings/library.hpp"
#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::core::external {
namespace {

constexpr std::string_view kAdmitLogTarget = "zuno_lib::app::open";
constexpr std::size_t kDisplayTextBudget = 160;

constexpr std::array<std::string_view, 10> kLosslessCodecs{
    "pcm", "wav", "ape", "tta", "tak", "dsd", "wavpack", "flac", "alac", "aiff"};

std::string display_text(const std::string& text) {
    return domain::clean_display_text(text, kDisplayTextBudget);
}

std::optional<std::string> display_text_if_any(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return display_text(text);
}

std::optional<std::string> display_text_if_any(const std::optional<std::string>& text) {
    return text ? display_text_if_any(*text) : std::nullopt;
}

domain::AppError session_limit_error() {
    return domain::AppError("EXTERNAL_LIMIT", domain::Severity::Warning,
                            "Too many external files were opened in this session");
}

void log_refusal(const domain::AppError& error) {
    domain::log::info(kAdmitLogTarget, "A file was not opened",
                      {{"error", fmt::format("[{}] {}", error.code(), error.message())}});
}

// The id of `canonical` when it is registered, else the size check: the limit error when the
// registry is full, nothing when the file may be read.
std::expected<std::optional<std::int64_t>, domain::AppError> known_id_or_room(
    const ExternalFileRegistry& registry, const std::filesystem::path& canonical) {
    if (auto known = registry.with_entries(
            [&](const auto&, const auto& by_path, std::int64_t) -> std::optional<std::int64_t> {
                if (auto found = by_path.find(canonical); found != by_path.end()) {
                    return found->second;
                }
                return std::nullopt;
            })) {
        return known;
    }
    const auto size = registry.with_entries(
        [](const auto& by_id, const auto&, std::int64_t) { return by_id.size(); });
    if (size >= kMaxExternalFilesPerSession) {
        return std::unexpected(session_limit_error());
    }
    return std::optional<std::int64_t>();
}

// Under the lock: the id another admission gave the file meanwhile, or a new one with its
// entry; the limit error when the registry filled up meanwhile.
std::expected<std::int64_t, domain::AppError> register_read_file(
    ExternalFileRegistry& registry, const std::filesystem::path& canonical,
    const mediascan::ScannedMedia& media) {
    return registry.with_entries(
        [&](auto& by_id, auto& by_path,
            std::int64_t& next_id) -> std::expected<std::int64_t, domain::AppError> {
            if (auto found = by_path.find(canonical); found != by_path.end()) {
                return found->second;
            }
            if (by_id.size() >= kMaxExternalFilesPerSession) {
                return std::unexpected(session_limit_error());
            }
            const std::int64_t id = next_id - 1;
            next_id = id;
            OpenedFile file;
            file.path = canonical;
            file.row = external_track_row(id, media);
            file.track_gain_db = media.extras.rg_track_gain_db;
            file.track_peak = media.extras.rg_track_peak;
            file.album_gain_db = media.extras.rg_album_gain_db;
            file.album_peak = media.extras.rg_album_peak;
            by_path[canonical] = id;
            by_id.insert_or_assign(id, std::move(file));
            return id;
        });
}

std::expected<std::int64_t, domain::AppError> admit_one(const std::filesystem::path& path,
                                                        ExternalFileRegistry& registry,
                                                        const mediascan::ReadMediaFile& read,
                                                        std::span<const std::string> separators) {
    auto canonical = validate_external_file(path);
    if (!canonical) {
        return std::unexpected(std::move(canonical.error()));
    }
    auto known = known_id_or_room(registry, *canonical);
    if (!known) {
        return std::unexpected(std::move(known.error()));
    }
    if (*known) {
        return **known;
    }
    auto media = mediascan::read_media_file_guarded(read, *canonical, separators);
    if (!media) {
        return std::unexpected(std::move(media.error()));
    }
    return register_read_file(registry, *canonical, *media);
}

}  // namespace

bool is_lossless_codec(std::string_view codec) {
    std::string lowered(codec);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return std::find(kLosslessCodecs.begin(), kLosslessCodecs.end(), lowered) !=
           kLosslessCodecs.end();
}

domain::TrackRowDto external_track_row(std::int64_t id, const mediascan::ScannedMedia& media) {
    domain::TrackRowDto row;
    row.id = id;
    row.title = display_text(media.title);
    row.artist = display_text(media.artist);
    row.album = display_text(media.album);
    row.album_artist = display_text_if_any(media.album_artist);
    row.genre = display_text_if_any(media.genre_text);
    row.year = mediascan::track_number(media.year);
    row.track_num = mediascan::track_number(media.track_no);
    row.track_total = mediascan::track_number(media.track_total);
    row.disc_num = mediascan::track_number(media.disc_no);
    row.duration_ms = media.duration_ms;
    row.codec = media.extras.codec;
    row.lossless = media.extras.codec && is_lossless_codec(*media.extras.codec);
    return row;
}

std::vector<std::int64_t> admit_external_files(std::span<const std::filesystem::path> paths,
                                               ExternalFileRegistry& registry,
                                               const mediascan::ReadMediaFile& read) {
    // The library setting's default, never the user's own separators.
    const auto separators = domain::default_artist_separators();
    std::vector<std::int64_t> ids;
    ids.reserve(paths.size());
    for (const auto& path : paths) {
        auto admitted = admit_one(path, registry, read, separators);
        if (!admitted) {
            log_refusal(admitted.error());
            continue;
        }
        ids.push_back(*admitted);
    }
    return ids;
}

}  // namespace zuno::core::external
