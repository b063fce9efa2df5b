/*
 * Brings the exclude entries of a library root into one form, relative names joined by single
 * slashes, and drops duplicates. One invalid entry refuses the whole list, so no partial result is
 * returned.
 */
#include "zuno/core/library/root_excludes.hpp"

#include <algorithm>
#include <optional>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::library {
namespace {

bool holds_control_character(std::string_view entry) {
    for (std::size_t pos = 0; pos < entry.size();) {
        const auto step = domain::text::read_code_point(entry, pos);
        if (domain::text::is_control(step.code_point)) {
            return true;
        }
        pos += step.length;
    }
    return false;
}

// Backslashes count as separators, and empty names disappear: "Live\Demos//Old/" becomes
// "Live/Demos/Old".
std::optional<std::string> normalize_exclude(std::string entry) {
    if (entry.size() > kMaxRootExcludeBytes || holds_control_character(entry)) {
        return std::nullopt;
    }
    std::replace(entry.begin(), entry.end(), '\\', '/');
    // Tested after the replacement, so a leading backslash is refused like a leading slash.
    if (entry.starts_with('/')) {
        return std::nullopt;
    }
    std::string joined;
    std::string_view rest = entry;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        // The npos case needs its own branch: npos + 1 wraps to 0, and the loop would take the
        // same rest forever.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (name.empty()) {
            continue;
        }
        // Dot names are refused, not resolved, so an entry cannot name a folder above the root.
        if (name == "." || name == "..") {
            return std::nullopt;
        }
        if (!joined.empty()) {
            joined += '/';
        }
        joined += name;
    }
    if (joined.empty()) {
        return std::nullopt;
    }
    return joined;
}

}  // namespace

std::expected<std::vector<std::string>, store::LibraryPathError> normalize_root_excludes(
    const std::vector<std::string>& entries) {
    // The limit applies to the entries as given, before duplicates are dropped.
    if (entries.size() > kMaxRootExcludes) {
        return std::unexpected(store::LibraryPathError::exclude_invalid());
    }
    std::vector<std::string> accepted;
    for (const auto& entry : entries) {
        auto normalized = normalize_exclude(entry);
        if (!normalized) {
            return std::unexpected(store::LibraryPathError::exclude_invalid());
        }
        // Compared in normalised form, so "a/b" and "a\b/" count once, at the place of the first.
        if (std::find(accepted.begin(), accepted.end(), *normalized) == accepted.end()) {
            accepted.push_back(std::move(*normalized));
        }
    }
    return accepted;
}

}  // namespace zuno::core::library
