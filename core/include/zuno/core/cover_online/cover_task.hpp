#pragma once
// The one step by which the online features turn picture bytes into a cover of the cover cache:
// the bytes move into one blocking-pool job that runs the cover store, and the caller waits for
// it. A job that ends abnormally (it threw, or the pool dropped it) is ERROR_DECODE_COVER_IMAGE
// "The cover task failed" at warning; every failure of the cover store passes unchanged. A
// caller that stops waiting leaves the picture in the cache; the callers write rows only after
// the task answered.
#include <expected>
#include <memory>
#include <string>

#include "zuno/core/covers/cover_store.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::runtime {
class BlockingPool;
}
namespace zuno::core::covers {
class Covers;
}

namespace zuno::core::cover_online {

using covers::CoverSource;
using covers::StoredCover;

struct CoverTask {
    runtime::BlockingPool* blocking = nullptr;
    std::shared_ptr<covers::Covers> covers;
};

domain::AppError cover_task_failed();

// Blocks the calling thread until the job ends: call it from a blocking pool's thread.
std::expected<StoredCover, domain::AppError> run_cover_task(const CoverTask& task,
                                                            std::string picture,
                                                            CoverSource source);

}  // namespace zuno::core::cover_online
