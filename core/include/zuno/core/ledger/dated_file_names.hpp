#pragma once
// Files of the backups folder named after a calendar day: a fixed prefix, the day as %Y-%m-%d
// and a fixed suffix. Only the canonical way of writing a day counts: a one-digit month, an
// impossible date, another letter case or extension is no such name.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::core::ledger {

struct DatedFile {
    std::chrono::year_month_day day;
    std::string file_name;
    bool operator==(const DatedFile&) const = default;
};

// prefix + the day as %Y-%m-%d + suffix.
std::string dated_file_name(std::string_view prefix, std::chrono::year_month_day day,
                            std::string_view suffix);

// The day `name` carries when it formats back to exactly itself; nothing otherwise.
std::optional<std::chrono::year_month_day> day_of_dated_name(std::string_view name,
                                                             std::string_view prefix,
                                                             std::string_view suffix);

// The plain files of `folder` (links and folders are skipped whatever their names) with such a
// name, oldest first (by day, then by name). A folder that cannot be listed gives an empty
// list; entries that cannot be read are skipped.
std::vector<DatedFile> list_dated_files(const std::filesystem::path& folder,
                                        std::string_view prefix, std::string_view suffix);

}  // namespace zuno::core::ledger
