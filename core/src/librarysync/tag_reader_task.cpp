/*
 * Runs one tag read, either on the calling thread or on a blocking pool, and turns an exception
 * thrown by the read into a skipped file. One broken file is thus logged and passed over instead
 * of ending the sync. The reader itself is a callable that carries its shared parts with it.
 */
#include "zuno/core/librarysync/tag_reader_task.hpp"

#include <exception>
#include <future>
#include <string>

#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {

// std::future_error derives from std::exception, so it has to be caught first to get its own
// wording.
std::string failure_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::future_error& error) {
        return std::string("the task did not run: ") + error.what();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown failure";
    }
}

ReadOutcome skipped_after(const std::exception_ptr& failure) {
    domain::log::warn(kLibrarySyncTarget, "The tag reader task failed, skipping file",
                      {{"error", failure_text(failure)}});
    return Skipped{domain::IssueReason::Failed};
}

}  // namespace

// The callable shares ownership of `parts`, which therefore live as long as any copy of it. They
// are dereferenced on each read and must not be null.
TagReader library_file_reader(std::shared_ptr<const FileReaderParts> parts) {
    return [parts = std::move(parts)](const FileReadRequest& request) {
        return read_library_file(request, *parts);
    };
}

// A null `pool` means reading on the caller's thread. Otherwise the caller blocks until the pool's
// task is done.
ReadOutcome run_tag_reader_task(const TagReader& read, FileReadRequest request,
                                runtime::BlockingPool* pool) {
    if (pool == nullptr) {
        try {
            return read(request);
        } catch (...) {
            return skipped_after(std::current_exception());
        }
    }
    // `read` is captured by reference, which holds because the join below waits for the task
    // before this function returns. The request is moved in.
    auto task = pool->spawn(
        [&read, request = std::move(request)]() -> ReadOutcome { return read(request); });
    try {
        return task.join();
    } catch (...) {
        return skipped_after(std::current_exception());
    }
}

}  // namespace zuno::core::librarysync
