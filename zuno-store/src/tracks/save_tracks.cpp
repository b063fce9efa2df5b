/*
 * Saves scanned tracks by turning each into an upsert and writing them all in one transaction on
 * the writer connection. The batch and single-track entry points share save_upserts, so both
 * finish the search rows before the commit. Store errors become app errors only in the two public
 * functions.
 */
#include "zuno/store/save_tracks.hpp"

#include "ops/operation.hpp"
#include "tracks/track_upsert.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kSaveCode = "DB_SAVE_TRACK_FAILED";

// One transaction on the writer around the upserts; every failure keeps its own store error.
std::expected<void, StoreError> save_upserts(const Store& store,
                                             std::span<const tracks::TrackUpsert> upserts) {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kSaveCode, lease.error()));
    // Immediate takes the write lock at the start, so a busy database shows up here and not
    // halfway through the upserts.
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(ops::failed(kSaveCode, transaction.error()));
    {
        tracks::SaveContext context(**lease);
        // Leaves the search rows to finish_track_saves, which therefore has to run after the last
        // upsert and before the commit.
        context.search_rows_at_end = true;
        for (const auto& upsert : upserts) {
            if (auto saved = tracks::upsert_scanned_track(context, upsert); !saved)
                return std::unexpected(std::move(saved.error()));
        }
        if (auto finished = tracks::finish_track_saves(context); !finished)
            return std::unexpected(std::move(finished.error()));
    }
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(ops::failed(kSaveCode, committed.error()));
    return {};
}

}  // namespace

std::expected<void, domain::AppError> save_tracks(const Store& store,
                                                  std::span<const ScannedTrack> scanned) {
    std::vector<tracks::TrackUpsert> upserts;
    upserts.reserve(scanned.size());
    for (const auto& s : scanned)
        upserts.push_back(tracks::to_track_upsert(s.root_id, s.rel_path, s.track));
    // An empty batch succeeds without taking the writer or opening a transaction.
    if (upserts.empty())
        return {};
    if (auto saved = save_upserts(store, upserts); !saved)
        return std::unexpected(store_error_to_app_error(std::move(saved.error())));
    return {};
}

std::expected<void, domain::AppError> save_track(const Store& store, const ScannedTrack& scanned) {
    // The span below points at this local, which lives until save_upserts has returned.
    const auto upsert = tracks::to_track_upsert(scanned.root_id, scanned.rel_path, scanned.track);
    if (auto saved = save_upserts(store, std::span(&upsert, 1)); !saved)
        return std::unexpected(store_error_to_app_error(std::move(saved.error())));
    return {};
}

}  // namespace zuno::store
