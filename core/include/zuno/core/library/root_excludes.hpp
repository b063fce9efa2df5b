#pragma once
// The excluded folders of one root as `excludes_set` accepts them: each a plain path relative to
// the root, "/" between names.
#include <expected>
#include <string>
#include <vector>

#include "zuno/store/library_roots.hpp"

namespace zuno::core::library {

inline constexpr std::size_t kMaxRootExcludes = 200;       // entries as sent
inline constexpr std::size_t kMaxRootExcludeBytes = 1024;  // UTF-8, before normalisation

// The entries in normalised form, in the order sent, later duplicates (byte for byte) dropped;
// `ExcludeInvalid` at the first entry refused: more than 200 entries, more than 1024 bytes, a
// control character (C0, U+007F to U+009F), a leading "/" (backslashes count as slashes), no
// name left once empty names are dropped, or a name "." or "..". ":" is an ordinary character,
// as it is in Linux folder names ("AC:DC"). Case and spaces stay as sent.
std::expected<std::vector<std::string>, store::LibraryPathError> normalize_root_excludes(
    const std::vector<std::string>& entries);

}  // namespace zuno::core::library
