#pragma once
// The saved queue of the playback session: the two documents and the repeat word it is stored
// as in the `playback_session` row, written byte for byte and read back strictly.
//
// The queue document is compact JSON: {"v":1,"sources":[{"kind","id","label"}...],
// "entries":[{"id","track","source","nextUp"}...]}, each distinct source written once in order of
// first use and named by its index. The shuffle document is {"on","mode","original"}. Strings
// escape only the quotation mark, the backslash and the control characters (\b \t \n \f \r, the
// others as \u00 and two lowercase hex digits); other characters, non-ASCII included, are raw.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zuno/core/queue/queue_model.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::session {

// The most entries a saved queue may hold: the queue's own bound.
inline constexpr std::size_t kMaxSavedEntries = queue::kMaxQueueEntries;
// The longest source label kept when a saved queue is read back.
inline constexpr std::size_t kMaxSavedLabelChars = 500;

// What the encoder needs of the queue, copied under the queue mutex and then owned.
struct SessionQueueSnapshot {
    std::vector<queue::QueueEntry> entries;
    std::optional<std::vector<domain::EntryId>> original_order;
    bool is_shuffle = false;
    domain::RepeatMode repeat_mode = domain::RepeatMode::None;
    domain::ShuffleMode shuffle_mode = domain::ShuffleMode::Standard;
};

// The three stored texts: `queue_json`, `shuffle_json` and `repeat`.
struct EncodedSession {
    std::string queue_json;
    std::string shuffle_json;
    std::string repeat;
};

// The stored columns the reader takes.
struct SavedSessionRow {
    std::string queue_json;
    std::optional<std::string> shuffle_json;
    std::optional<std::string> repeat;
};

// A saved queue as read: entries that shared a source object before saving share one again.
struct SavedQueue {
    std::vector<queue::QueueEntry> entries;
    bool is_shuffle = false;
    domain::ShuffleMode shuffle_mode = domain::ShuffleMode::Standard;
    std::optional<std::vector<domain::EntryId>> original_order;
    domain::RepeatMode repeat_mode = domain::RepeatMode::None;
};

// A document of another format version: left for a program that can read it. No error.
struct UnsupportedSavedVersion {
    std::uint32_t version = 0;
};

// Why a stored row gives no saved queue: another version, or a document that cannot be used
// (DB_LOAD_SESSION_FAILED, warning, no context, no cause).
class SavedQueueError {
  public:
    SavedQueueError(UnsupportedSavedVersion version) : value_(version) {}
    SavedQueueError(domain::AppError failed) : value_(std::move(failed)) {}

    const UnsupportedSavedVersion* unsupported_version() const {
        return std::get_if<UnsupportedSavedVersion>(&value_);
    }
    const domain::AppError* failed() const { return std::get_if<domain::AppError>(&value_); }

    // "the saved queue has format version N", or the error's own display text.
    std::string display() const;

  private:
    std::variant<UnsupportedSavedVersion, domain::AppError> value_;
};

// Writes the snapshot's three texts. Each distinct source value is written once: entries are
// matched to the table by source object first, by value only for an object not seen yet.
// Fails only when writing itself fails, with "The queue could not be encoded".
std::expected<EncodedSession, domain::AppError> encode_saved_queue(SessionQueueSnapshot snapshot);

// Reads a stored row back. The queue document is parsed once: its version first, then, for
// version 1, the whole document; more than kMaxSavedEntries entries, or an entry naming a
// missing source, refuse it. A source with a label over kMaxSavedLabelChars or an id below 1 is
// replaced by the neutral one; a shuffle document that cannot be read gives shuffle off,
// standard, no unshuffled order; a repeat word other than exactly "all" or "one" is none.
std::expected<SavedQueue, SavedQueueError> restore_saved_queue(const SavedSessionRow& row);

}  // namespace zuno::core::session
