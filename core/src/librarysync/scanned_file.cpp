/*
 * Builds the record of one walked file, converting its size and time with the helpers for stored
 * fields so that both sides can be compared.
 */
#include "zuno/core/librarysync/scanned_file.hpp"

#include "zuno/core/mediascan/stored_file_fields.hpp"

namespace zuno::core::librarysync {

ScannedFile scanned_file_for(std::filesystem::path path, std::uintmax_t size,
                             std::filesystem::file_time_type last_write) {
    ScannedFile file;
    // The text must be taken before the path is moved away.
    file.path_text = mediascan::path_text_of(path);
    file.path = std::move(path);
    file.size_bytes = mediascan::clamp_size_bytes(size);
    file.mtime_ms = mediascan::mtime_ms_from(last_write);
    return file;
}

}  // namespace zuno::core::librarysync
