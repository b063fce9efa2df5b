#include "librarysync/batch_writer.hpp"

#include <exception>
#include <string>
#include <utility>

#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/librarysync/save_track_batch.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {

std::string write_failure_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown failure";
    }
}

}  // namespace

BatchWriter::~BatchWriter() {
    finish();
}

std::uint64_t BatchWriter::start(std::vector<store::ScannedTrack>& batch) {
    const std::uint64_t before = finish();
    if (batch.empty()) {
        return before;
    }
    auto write = std::make_shared<Write>();
    write->tracks.swap(batch);
    handle_ = pool_.spawn([write, &store = store_] {
        write->started = true;
        return save_track_batch(store, write->tracks, nullptr);
    });
    write_ = std::move(write);
    return before;
}

std::uint64_t BatchWriter::finish() {
    if (!write_) {
        return 0;
    }
    const std::shared_ptr<Write> write = std::move(write_);
    try {
        return handle_.join();
    } catch (...) {
        // The pool refused the task (it is stopping): the batch is written here instead.
        if (!write->started) {
            return save_track_batch(store_, write->tracks, nullptr);
        }
        domain::log::warn(kLibrarySyncTarget, "A batch write task failed",
                          {{"error", write_failure_text(std::current_exception())}});
        return 0;
    }
}

}  // namespace zuno::core::librarysync
