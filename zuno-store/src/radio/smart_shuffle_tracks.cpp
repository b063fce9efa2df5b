#include <chrono>

#include "ops/operation.hpp"
#include "radio/smart_shuffle_rows.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kSmartShuffleFailed = "DB_SMART_SHUFFLE_FAILED";

std::int64_t unix_now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
    const Store& store, domain::ShuffleMode mode) {
    auto random = RandomSource::from_os();
    return smart_shuffle_tracks(store, mode, unix_now_ms(), random);
}

std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
    const Store& store, domain::ShuffleMode mode, std::int64_t now_ms, RandomSource& random) {
    auto rows = ops::read(store, kSmartShuffleFailed, [&](sqlite::Connection& db) {
        // The column positions are found once, on the first row, and kept for the rest.
        std::optional<tracks::TrackRecordDecoder> decoder;
        return radio::smart_shuffle_order<TrackRecordRow>(
            db, mode, now_ms, kTrackRecordColumns,
            [&](const sqlite::Statement& statement)
                -> std::expected<TrackRecordRow, sqlite::Error> {
                if (!decoder) {
                    auto made = tracks::track_record_decoder(statement);
                    if (!made)
                        return std::unexpected(made.error());
                    decoder.emplace(std::move(*made));
                }
                return decoder->decode(statement);
            },
            random);
    });
    if (!rows)
        return std::unexpected(store_error_to_app_error(std::move(rows.error())));
    std::vector<domain::Track> out;
    out.reserve(rows->size());
    for (auto& row : *rows)
        out.push_back(track_from_row(std::move(row)));
    return out;
}

}  // namespace zuno::store
