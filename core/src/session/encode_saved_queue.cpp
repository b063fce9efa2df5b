#include <exception>
#include <unordered_map>

#include "session/queue_doc.hpp"
#include "session/session_errors.hpp"
#include "session/shuffle_doc.hpp"
#include "zuno/core/session/saved_queue.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::session {

namespace {

// Upper estimates of the text one entry, source or shuffled id takes, for the reserves below.
constexpr std::size_t kQueueTextPerEntry = 96;
constexpr std::size_t kQueueTextPerSource = 600;
constexpr std::size_t kShuffleTextPerEntry = 48;

// The word stored in the `repeat` column.
std::string repeat_word(domain::RepeatMode mode) {
    return std::string(domain::wire::wire_name(mode));
}

// The document's source table: each distinct value once, in order of first use. An object seen
// before is found by identity; only a new object is compared by value with the table.
class SourceTable {
  public:
    std::uint64_t index_of(const std::shared_ptr<const domain::PlaySource>& source) {
        const domain::PlaySource* key = source.get();
        if (auto found = by_object_.find(key); found != by_object_.end()) {
            return found->second;
        }
        const domain::PlaySource value = key != nullptr ? *key : domain::PlaySource{};
        std::uint64_t index = sources_.size();
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            if (sources_[i] == value) {
                index = i;
                break;
            }
        }
        if (index == sources_.size()) {
            sources_.push_back(value);
        }
        by_object_.emplace(key, index);
        return index;
    }

    std::vector<domain::PlaySource> take() { return std::move(sources_); }

  private:
    std::unordered_map<const domain::PlaySource*, std::uint64_t> by_object_;
    std::vector<domain::PlaySource> sources_;
};

std::expected<EncodedSession, domain::AppError> encode_documents(SessionQueueSnapshot& snapshot) {
    SourceTable table;
    QueueDoc doc;
    doc.v = 1;
    doc.entries.reserve(snapshot.entries.size());
    for (const auto& entry : snapshot.entries) {
        doc.entries.push_back(
            EntryDoc{entry.entry_id, entry.track_id, table.index_of(entry.source), entry.next_up});
    }
    doc.sources = table.take();

    const ShuffleDoc shuffle{snapshot.is_shuffle, snapshot.shuffle_mode,
                             std::move(snapshot.original_order)};
    // Reserved once from the entry count: a document of tens of megabytes that grows by
    // doubling spends most of its time copying itself and faulting in fresh pages.
    std::string queue_json;
    queue_json.reserve(kQueueTextPerEntry * doc.entries.size() +
                       kQueueTextPerSource * doc.sources.size());
    domain::wire::append_wire_json(queue_json, doc);
    std::string shuffle_json;
    if (shuffle.original) {
        shuffle_json.reserve(kShuffleTextPerEntry * shuffle.original->size());
    }
    domain::wire::append_wire_json(shuffle_json, shuffle);
    return EncodedSession{std::move(queue_json), std::move(shuffle_json),
                          repeat_word(snapshot.repeat_mode)};
}

}  // namespace

std::expected<EncodedSession, domain::AppError> encode_saved_queue(SessionQueueSnapshot snapshot) {
    try {
        return encode_documents(snapshot);
    } catch (const std::exception&) {
        // Out of memory while building a large document; the queue is not saved this time.
        return std::unexpected(saved_queue_error(kQueueNotEncoded));
    }
}

}  // namespace zuno::core::session
