#pragma once
// Writing the crash marker from a signal handler: system calls only (no allocation, no locks).
// The bytes go to ".zuno-<pid>-<n>.tmp" beside the target, are flushed to the disk and renamed
// over it. The numbers start far above those of the ordinary atomic writer, so the two never
// pick the same temporary name.
#include <cstddef>

namespace zuno::core::app::panic {

struct RawWriteFailure {
    int error;       // errno; 0 on success
    bool at_target;  // the rename failed (else the temporary file did)
};

// `folder` is created (one level) when missing.
RawWriteFailure write_file_atomic_raw(const char* folder, const char* name, const char* bytes,
                                      std::size_t size) noexcept;

}  // namespace zuno::core::app::panic
