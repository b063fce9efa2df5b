#pragma once
// The bytes of a backup document: one compact JSON object with the 15 keys in their fixed order,
// fixed records with their keys in table order and every optional field written as null, free
// JSON values (settings groups, themes, override values) with object keys in byte order.
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/domain/theme/theme.hpp"
#include "zuno/store/backup/backup_doc.hpp"

namespace zuno::store::backup {

// The whole document, written in one pass into one growing buffer. It cannot fail: invalid
// UTF-8 in a text is written as U+FFFD.
std::string write_backup_json(const BackupDoc& doc);

// Each theme as the JSON object of its theme file (fonts it does not set left out), in input
// order; a theme whose object cannot be built is left out.
std::vector<nlohmann::json> serialize_theme_for_backup(std::span<const domain::Theme> themes);

}  // namespace zuno::store::backup
