/*
 * Builds file names that hold a date between a prefix and a suffix, reads the date back, and lists
 * the files of a folder that are named this way, oldest first. Both directions share one format: a
 * name is accepted only if formatting its parsed date gives exactly the same name again. Listing
 * never reports an error; it returns what it could find.
 */
#include "zuno/core/ledger/dated_file_names.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace zuno::core::ledger {

namespace {

namespace stdfs = std::filesystem;

constexpr std::size_t kDateLength = 10;  // %Y-%m-%d with a four-digit year

// The empty check is needed because all_of is true for no characters. The digit check keeps out a
// minus sign, which from_chars would accept, and a number too large for int fails in from_chars.
bool parse_date_number(std::string_view digits, int& out) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(digits.data(), digits.data() + digits.size(), out).ec == std::errc();
}

}  // namespace

// Zero padding gives 2024-03-07 rather than 2024-3-7, so names with four-digit years sort by date
// as plain text.
std::string dated_file_name(std::string_view prefix, std::chrono::year_month_day day,
                            std::string_view suffix) {
    return fmt::format("{}{:04}-{:02}-{:02}{}", prefix, int(day.year()), unsigned(day.month()),
                       unsigned(day.day()), suffix);
}

std::optional<std::chrono::year_month_day> day_of_dated_name(std::string_view name,
                                                             std::string_view prefix,
                                                             std::string_view suffix) {
    // The exact length also keeps prefix and suffix from overlapping. For "ledger-" and ".csv" it
    // is 7 + 10 + 4 = 21 characters.
    if (name.size() != prefix.size() + kDateLength + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view date = name.substr(prefix.size(), kDateLength);
    const auto first_dash = date.find('-');
    const auto second_dash =
        date.find('-', first_dash == std::string_view::npos ? 0 : first_dash + 1);
    if (first_dash == std::string_view::npos || second_dash == std::string_view::npos)
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!parse_date_number(date.substr(0, first_dash), year) ||
        !parse_date_number(date.substr(first_dash + 1, second_dash - first_dash - 1), month) ||
        !parse_date_number(date.substr(second_dash + 1), day))
        return std::nullopt;
    const std::chrono::year_month_day parsed{std::chrono::year{year},
                                             std::chrono::month{unsigned(month)},
                                             std::chrono::day{unsigned(day)}};
    // ok() refuses days that do not exist, such as 2023-02-29. The round trip refuses other
    // spellings of the right length: 2024-3-007 parses as 7 March but formats as 2024-03-07. It
    // also catches numbers too large for the month and day types.
    if (!parsed.ok() || dated_file_name(prefix, parsed, suffix) != name)
        return std::nullopt;
    return parsed;
}

std::vector<DatedFile> list_dated_files(const stdfs::path& folder, std::string_view prefix,
                                        std::string_view suffix) {
    std::vector<DatedFile> entries;
    std::error_code ec;
    // A folder that is missing or cannot be opened gives an empty list.
    stdfs::directory_iterator it(folder, ec);
    if (ec)
        return entries;
    // The error-code form of increment does not throw on a file-system error. Such an error ends
    // the loop and keeps the entries found so far.
    for (const stdfs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        auto day = day_of_dated_name(name, prefix, suffix);
        if (!day)
            continue;
        // Links are not followed: only plain files count. The entry's type comes from the
        // listing itself where the file system gives it, so most entries need no call of their
        // own.
        std::error_code type_ec;
        // The link test has to come first, since is_regular_file looks through a link at its
        // target. An entry whose type cannot be read is skipped.
        if (it->is_symlink(type_ec) || type_ec || !it->is_regular_file(type_ec) || type_ec)
            continue;
        entries.push_back({*day, std::move(name)});
    }
    // Directory order is unspecified, and prune_ledger_snapshots depends on the oldest entry being
    // first.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.day != b.day)
            return a.day < b.day;
        return a.file_name < b.file_name;
    });
    return entries;
}

}  // namespace zuno::core::ledger
