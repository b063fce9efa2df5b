#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::ledger {

namespace {

namespace stdfs = std::filesystem;

constexpr std::string_view kPrefix = "ledger-";
constexpr std::string_view kSuffix = ".csv";
constexpr std::size_t kNameLength = 21;

bool parse_number(std::string_view digits, int& out) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(digits.data(), digits.data() + digits.size(), out).ec == std::errc();
}

// The day a canonical snapshot name carries: any other name (a wrong length, an impossible
// date, a one-digit month, another extension or letter case) gives nothing.
std::optional<std::chrono::year_month_day> day_of_snapshot_name(std::string_view name) {
    if (name.size() != kNameLength || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    const std::string_view date = name.substr(kPrefix.size(), 10);
    const auto first_dash = date.find('-');
    const auto second_dash =
        date.find('-', first_dash == std::string_view::npos ? 0 : first_dash + 1);
    if (first_dash == std::string_view::npos || second_dash == std::string_view::npos)
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!parse_number(date.substr(0, first_dash), year) ||
        !parse_number(date.substr(first_dash + 1, second_dash - first_dash - 1), month) ||
        !parse_number(date.substr(second_dash + 1), day))
        return std::nullopt;
    const std::chrono::year_month_day parsed{std::chrono::year{year},
                                             std::chrono::month{unsigned(month)},
                                             std::chrono::day{unsigned(day)}};
    if (!parsed.ok() || ledger_snapshot_file_name(parsed) != name)
        return std::nullopt;
    return parsed;
}

}  // namespace

std::string ledger_snapshot_file_name(std::chrono::year_month_day day) {
    return fmt::format("{}{:04}-{:02}-{:02}{}", kPrefix, int(day.year()), unsigned(day.month()),
                       unsigned(day.day()), kSuffix);
}

fs::FsResult<stdfs::path> backups_folder_path(const ipc::AppFolders& folders) {
    return fs::join_checked_path(folders.config, "backups");
}

std::vector<LedgerSnapshotEntry> list_ledger_snapshots(const stdfs::path& backups) {
    std::vector<LedgerSnapshotEntry> entries;
    std::error_code ec;
    stdfs::directory_iterator it(backups, ec);
    if (ec)
        return entries;
    for (const stdfs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::error_code status_ec;
        // Links are not followed: only plain files count.
        if (it->symlink_status(status_ec).type() != stdfs::file_type::regular || status_ec)
            continue;
        const std::string name = it->path().filename().string();
        if (auto day = day_of_snapshot_name(name))
            entries.push_back({*day, name});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.day != b.day)
            return a.day < b.day;
        return a.file_name < b.file_name;
    });
    return entries;
}

}  // namespace zuno::core::ledger
