/*
 * Keeps the lyrics search index up to date from one long-running loop on the blocking pool. After
 * a start delay, each round either empties the index and waits, while indexing is off, or indexes
 * one batch of pending tracks. A batch that wrote rows is followed by a pause, and one that wrote
 * none or failed by the idle wait. All waits go through wait_as, whose false result ends the task,
 * and a cursor carries the place in the pending list between batches.
 */
#include <string>
#include <utility>
#include <vector>

#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/core/lyrics_index/lyrics_index_text.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/lyrics_search.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics_index {

namespace {

std::string index_error_text(const domain::AppError& error) {
    return std::string(error.code()) + ": " + error.message();
}

// Waits as `kind` says; false once the task is to end.
bool wait_as(LyricsIndexHandle& handle, IndexWaitKind kind,
             std::optional<runtime::Clock::TimePoint> deadline) {
    // Checked before the wait so that a stop already asked for is not slept through, and again
    // after it so that no new round begins.
    if (handle.stop().load()) {
        return false;
    }
    if (handle.hooks().before_wait) {
        handle.hooks().before_wait(IndexWait{kind, deadline});
    }
    handle.wake().wait(deadline);
    return !handle.stop().load();
}

bool wait_for(LyricsIndexHandle& handle, IndexWaitKind kind,
              runtime::Clock::TimePoint::duration span) {
    return wait_as(handle, kind, handle.clock().now() + span);
}

// Empties the index unless it was emptied since the last write.
void empty_index_once(LyricsIndexHandle& handle) {
    // Taking the flag down first means an index already emptied costs no store call on later wakes
    // while indexing stays off.
    if (!handle.may_hold_rows().exchange(false)) {
        return;
    }
    if (auto cleared = store::clear_lyrics_index(handle.store()); !cleared) {
        domain::log::warn(
            kLyricsIndexTarget, "Could not empty the lyrics search index",
            {{"error",
              index_error_text(store::store_error_to_app_error(std::move(cleared.error())))}});
        handle.may_hold_rows().store(true);  // tried again after the next wake
    }
}

}  // namespace

std::expected<std::size_t, domain::AppError> index_pending_lyrics(LyricsIndexHandle& handle,
                                                                  IndexCursor& cursor) {
    // Asking only for ids after the cursor keeps a track whose row was not written from being
    // picked again at once in the same drain.
    auto ids = store::pending_lyrics_track_ids(handle.store(), kIndexBatchSize, cursor.after);
    // Happens when the last full batch was also the end of the list. The second look from 0 finds
    // tracks with lower ids that became pending meanwhile.
    if (ids && ids->empty() && cursor.after > 0) {
        cursor.after = 0;  // nothing past the drain's end: start again from the lowest
        ids = store::pending_lyrics_track_ids(handle.store(), kIndexBatchSize, 0);
    }
    if (!ids) {
        cursor.after = 0;
        return std::unexpected(store::store_error_to_app_error(std::move(ids.error())));
    }
    // A full batch may have more behind it; a short one ended the drain.
    cursor.after = std::ssize(*ids) == kIndexBatchSize ? ids->back() : 0;
    std::size_t indexed = 0;
    for (const std::int64_t id : *ids) {
        // Read again for each track, so switching indexing off takes effect within a batch; the
        // rows written so far are still counted.
        if (!handle.index_for_search()) {
            cursor.after = 0;
            return indexed;
        }
        auto rows = store::list_stored_lyrics(handle.store(), id);
        if (!rows) {
            cursor.after = 0;
            return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
        }
        // The task runs on the blocking pool already, so the text is built here.
        const std::string text = lyrics_index_text(*rows);
        if (handle.hooks().before_write) {
            handle.hooks().before_write(id);
        }
        // Set before the write, so that even after a failed write the index is emptied once
        // indexing is off.
        handle.may_hold_rows().store(true);
        auto written = store::write_lyrics_index_row(handle.store(), id, text, *rows);
        if (!written) {
            cursor.after = 0;
            return std::unexpected(store::store_error_to_app_error(std::move(written.error())));
        }
        // Only real writes count, because the task takes a count of 0 as no progress and goes to
        // the idle wait instead of the pause.
        if (*written == store::LyricsIndexWrite::Written) {
            ++indexed;
        }
    }
    return indexed;
}

void run_lyrics_index_task(LyricsIndexHandle& handle) {
    if (!wait_for(handle, IndexWaitKind::Start, kIndexStartDelay)) {
        return;
    }
    IndexCursor cursor;
    for (;;) {
        if (!handle.index_for_search()) {
            // When indexing is switched on again, it starts from the lowest id.
            cursor = {};
            empty_index_once(handle);
            if (!wait_as(handle, IndexWaitKind::Off, std::nullopt)) {
                return;
            }
            continue;
        }
        auto batch = index_pending_lyrics(handle, cursor);
        if (batch && *batch > 0) {
            if (!wait_for(handle, IndexWaitKind::Pause, kIndexBatchPause)) {
                return;
            }
            continue;
        }
        if (!batch) {
            domain::log::warn(kLyricsIndexTarget, "Could not update the lyrics search index",
                              {{"error", index_error_text(batch.error())}});
        }
        // Reached after an error or a batch that wrote nothing; either way the next round starts
        // from the lowest id.
        cursor = {};
        if (!wait_for(handle, IndexWaitKind::Idle, kIndexIdleWait)) {
            return;
        }
    }
}

void spawn_lyrics_index_task(runtime::AsyncRuntime& runtime,
                             std::shared_ptr<LyricsIndexHandle> handle) {
    // The lambda shares ownership of the handle, so it lives as long as the loop, which holds its
    // pool thread through the waits as well.
    runtime.blocking().post([handle = std::move(handle)] { run_lyrics_index_task(*handle); });
}

}  // namespace zuno::core::lyrics_index
