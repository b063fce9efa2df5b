#include "zuno/core/cover_online/cover_task.hpp"

#include <utility>

#include "zuno/core/covers/covers.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::cover_online {

domain::AppError cover_task_failed() {
    return domain::AppError("ERROR_DECODE_COVER_IMAGE", domain::Severity::Warning,
                            "The cover task failed");
}

std::expected<StoredCover, domain::AppError> run_cover_task(const CoverTask& task,
                                                            std::string picture,
                                                            CoverSource source) {
    if (task.blocking == nullptr || !task.covers) {
        return std::unexpected(cover_task_failed());
    }
    auto job =
        task.blocking->spawn([covers = task.covers, picture = std::move(picture),
                              source]() mutable -> std::expected<StoredCover, domain::AppError> {
            auto stored = covers->store_cover_art(picture, source);
            // The bytes and the folders go as soon as the store is done with them.
            std::string().swap(picture);
            covers.reset();
            return stored;
        });
    try {
        return job.join();
    } catch (...) {
        // The job threw, or the pool dropped it unrun; what it said is not reported.
        return std::unexpected(cover_task_failed());
    }
}

}  // namespace zuno::core::cover_online
