#pragma once
// Reading one audio file with TagLib, as the container kind we guessed: its tags (items under
// our generic keys, pictures), the SYLT frames of an MPEG file and its technical properties, in
// types of our own. No TagLib type leaves this folder.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <system_error>

#include "zuno/core/lib/taglib/tag_view.hpp"
#include "zuno/fs/read_budget.hpp"

namespace zuno::core::taglib {

struct ReadProperties {
    std::int64_t duration_ms = 0;
    std::uint32_t bitrate_kbps = 0;
    std::uint32_t sample_rate_hz = 0;
    std::uint32_t channels = 0;
    std::uint32_t bit_depth = 0;  // 0 where the format has none
};

struct TagFileContents {
    TagViewData view;
    // None for raw ADTS AAC, whose properties TagLib cannot read.
    std::optional<ReadProperties> properties;
};

struct TagReadError {
    std::optional<std::error_code> io;  // a failed read of the file, the spent budget included
    std::string text;                   // what went wrong, for the log
};

// Opens the file with the class of `kind` (never by its name) over an 8 KiB buffer in front of
// `budget`; `length` is the file's size. A kind TagLib has no class for, a file TagLib finds
// invalid, and any failed read are errors.
std::expected<TagFileContents, TagReadError> read_tag_file(fs::ReadBudget& budget,
                                                           std::uint64_t length,
                                                           const std::string& name,
                                                           ContainerKind kind);

}  // namespace zuno::core::taglib
