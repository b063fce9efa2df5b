#pragma once
// The folder level's statement, for the store and for the query-plan print of its benchmark.
#include <string_view>

namespace zuno::store::folders_sql {

// ?1 the root, ?2 the prefix, ?3 its length in characters.
inline constexpr std::string_view kFolderLevel =
    "WITH below AS (\n"
    "  SELECT substr(replace(rel_path, '\\', '/'), ?3 + 1) AS rest\n"
    "  FROM tracks\n"
    "  WHERE root_id = ?1 AND missing_since IS NULL AND root_offline = 0\n"
    "  AND (?3 = 0 OR substr(replace(rel_path, '\\', '/'), 1, ?3) = ?2)\n"
    "),\n"
    "cut AS (SELECT rest, instr(rest, '/') AS i FROM below)\n"
    "SELECT CASE WHEN i > 0 THEN substr(rest, 1, i - 1) END AS name,\n"
    "  COUNT(*) AS n,\n"
    "  MAX(i > 0 AND instr(substr(rest, i + 1), '/') > 0) AS deeper\n"
    "FROM cut GROUP BY name";

}  // namespace zuno::store::folders_sql
