#pragma once
// The label of the play source an open request starts.
#include <filesystem>
#include <optional>
#include <string>

namespace zuno::core::app::open {

// The stem of the path's last name (without its last extension; ".hidden" and ".." stay
// whole), read as UTF-8 with invalid bytes replaced, cut to its first 100 characters and
// cleaned for display (at most 160 bytes). Empty without a path or for a path without a last
// name.
std::string open_source_label(const std::optional<std::filesystem::path>& source);

}  // namespace zuno::core::app::open
