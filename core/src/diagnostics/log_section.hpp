#pragma once
// The diagnostics file's log sections: the three newest log files, each read in a window of its
// last 2 MiB, every line rendered and cut to 4000 characters.
#include <cstddef>
#include <filesystem>
#include <string>

#include "zuno/core/redact/redact.hpp"

namespace zuno::core::diagnostics {

inline constexpr std::size_t kLogFilesRead = 3;
inline constexpr std::size_t kLogReadWindow = 2'097'152;
inline constexpr std::size_t kLogLineChars = 4000;

// Appends one section per file; a file that cannot be read gets "(could not be read)" and a
// WARN line, a folder that cannot be read no section at all.
void append_log_sections(std::string& text, const std::filesystem::path& logs_folder,
                         const redact::RedactionSet& set);

}  // namespace zuno::core::diagnostics
