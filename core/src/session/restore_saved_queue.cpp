#include <memory>

#include "session/head_doc.hpp"
#include "session/queue_doc.hpp"
#include "session/session_errors.hpp"
#include "session/shuffle_doc.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/session/saved_queue.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::session {

namespace {

// The source as stored, or the neutral one when its label is too long or its id is not a
// stored row's; the argument error that says so is not reported.
domain::PlaySource checked_saved_source(domain::PlaySource source) {
    const bool label_ok =
        ipc::ensure_max_chars(source.label, kMaxSavedLabelChars, "source label").has_value();
    const bool id_ok = !source.id || ipc::validate_id(*source.id, "source id").has_value();
    if (label_ok && id_ok) {
        return source;
    }
    return domain::PlaySource{};
}

// Shuffle off, standard, no unshuffled order unless the stored document reads whole.
ShuffleDoc read_saved_shuffle(const std::optional<std::string>& text) {
    if (!text) {
        return ShuffleDoc{};
    }
    auto doc = domain::wire::read_json_text<ShuffleDoc>(*text);
    return doc ? std::move(*doc) : ShuffleDoc{};
}

domain::RepeatMode read_saved_repeat(const std::optional<std::string>& word) {
    if (word == "all") {
        return domain::RepeatMode::All;
    }
    if (word == "one") {
        return domain::RepeatMode::One;
    }
    return domain::RepeatMode::None;
}

}  // namespace

std::expected<SavedQueue, SavedQueueError> restore_saved_queue(const SavedSessionRow& row) {
    auto not_readable = [] { return std::unexpected(saved_queue_error(kSavedQueueNotReadable)); };

    // One parse of the text serves both the version and the document.
    const auto tree = domain::wire::parse_text(row.queue_json);
    if (!tree) {
        return not_readable();
    }
    const auto head = domain::wire::read_value<Head>(*tree);
    if (!head) {
        return not_readable();
    }
    if (head->v != 1) {
        return std::unexpected(UnsupportedSavedVersion{head->v});
    }
    auto doc = domain::wire::read_value<QueueDoc>(*tree);
    if (!doc) {
        return not_readable();
    }
    if (doc->entries.size() > kMaxSavedEntries) {
        return std::unexpected(saved_queue_error(kSavedQueueTooLong));
    }

    std::vector<std::shared_ptr<const domain::PlaySource>> sources;
    sources.reserve(doc->sources.size());
    for (auto& source : doc->sources) {
        sources.push_back(
            std::make_shared<const domain::PlaySource>(checked_saved_source(std::move(source))));
    }

    SavedQueue saved;
    saved.entries.reserve(doc->entries.size());
    for (const auto& entry : doc->entries) {
        if (entry.source >= sources.size()) {
            return std::unexpected(saved_queue_error(kSavedQueueMissingSource));
        }
        saved.entries.push_back(
            queue::QueueEntry{entry.id, entry.track, sources[entry.source], entry.next_up});
    }

    auto shuffle = read_saved_shuffle(row.shuffle_json);
    saved.is_shuffle = shuffle.on;
    saved.shuffle_mode = shuffle.mode;
    saved.original_order = std::move(shuffle.original);
    saved.repeat_mode = read_saved_repeat(row.repeat);
    return saved;
}

}  // namespace zuno::core::session
