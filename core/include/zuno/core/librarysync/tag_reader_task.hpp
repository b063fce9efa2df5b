#pragma once
// The tag reader task: one file read with its failure turned into a skipped file, so that one bad
// file never stops a scan or a batch of reported changes.
#include <functional>

#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::librarysync {

// Reads one file: `read_library_file` over the program's reader parts, unless a test stands in.
using TagReader = std::function<ReadOutcome(const FileReadRequest& request)>;

// `read_library_file` with the given parts.
TagReader library_file_reader(std::shared_ptr<const FileReaderParts> parts);

// Runs `read` on `pool` and waits for it, without a time limit; with no pool the caller is
// already a blocking-pool thread and the read runs there. A read that throws, or a task the pool
// would not run, logs "The tag reader task failed, skipping file" and answers `failed`.
ReadOutcome run_tag_reader_task(const TagReader& read, FileReadRequest request,
                                runtime::BlockingPool* pool);

}  // namespace zuno::core::librarysync
