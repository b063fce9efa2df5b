#pragma once
// The folder level's statements: the rest of the path after the folder's prefix, of every
// present track of the root below it ("\" read as "/"; the match is exact, by characters). The
// rest is grouped by its first name in code (folder_level.cpp): grouping in SQLite sorts every
// row with its whole path, several times slower for a large root.
#include <string_view>

namespace zuno::store::folders_sql {

// ?1 the root, ?2 the prefix, ?3 its length in characters.
inline constexpr std::string_view kFolderRests =
    "SELECT substr(replace(rel_path, '\\', '/'), ?3 + 1) AS rest\n"
    "FROM tracks\n"
    "WHERE root_id = ?1 AND missing_since IS NULL AND root_offline = 0\n"
    "AND (?3 = 0 OR substr(replace(rel_path, '\\', '/'), 1, ?3) = ?2)";

// The rests at the top of the root (an empty prefix): the stored paths as they are, from the
// paths' own index; "\" is read as "/" in code.
inline constexpr std::string_view kTopPaths =
    "SELECT rel_path FROM tracks\n"
    "WHERE root_id = ?1 AND missing_since IS NULL AND root_offline = 0";

// The same rests below a non-empty prefix, read as two ranges of the root's present paths in
// path order (idx_tracks_present_root_rel_path): the paths that begin with the prefix's first
// name and then "/" (?4 to ?5), and those that begin with it and then "\" (?6 to ?7). Every
// path the prefix matches lies in one of them, since "\" is read as "/"; the match itself is
// the one above.
inline constexpr std::string_view kFolderRestsBelow =
    "SELECT substr(replace(rel_path, '\\', '/'), ?3 + 1) AS rest\n"
    "FROM tracks\n"
    "WHERE root_id = ?1 AND missing_since IS NULL AND root_offline = 0\n"
    "AND rel_path >= ?4 AND rel_path < ?5\n"
    "AND substr(replace(rel_path, '\\', '/'), 1, ?3) = ?2\n"
    "UNION ALL\n"
    "SELECT substr(replace(rel_path, '\\', '/'), ?3 + 1) AS rest\n"
    "FROM tracks\n"
    "WHERE root_id = ?1 AND missing_since IS NULL AND root_offline = 0\n"
    "AND rel_path >= ?6 AND rel_path < ?7\n"
    "AND substr(replace(rel_path, '\\', '/'), 1, ?3) = ?2";

}  // namespace zuno::store::folders_sql
