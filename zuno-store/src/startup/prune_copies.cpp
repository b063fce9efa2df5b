/*
 * Limits how many numbered copies stay beside the database. The folder is listed in full, entries
 * named prefix plus number are collected and sorted, and those with the lowest numbers are
 * deleted, except the copy of the given version. Age is judged by the number in the name and not
 * by file times. An error while deleting ends the call, and copies deleted before it stay deleted.
 */
#include <algorithm>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "startup/display_path.hpp"
#include "startup/folder_ops.hpp"
#include "startup/startup_steps.hpp"

namespace zuno::store::startup {
namespace {

constexpr std::size_t kCopiesKept = 3;

// `name` serves for matching and comparing, `native` for the delete: once an invalid byte is
// replaced, the text no longer names the file on disk.
struct Copy {
    std::string name;    // as text, invalid bytes replaced
    std::string native;  // as the folder holds it
    std::int64_t number;
};

// "<name>.bak-" then an optional sign and decimal digits that fit a signed 64-bit number.
std::optional<std::int64_t> copy_number(std::string_view entry, std::string_view prefix) {
    // An entry equal to the bare prefix is refused too, so `rest` has at least one character when
    // front() reads it.
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view rest = entry.substr(prefix.size());
    bool negative = false;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // std::from_chars takes a minus but no plus, so just the minus is put back: "+7" is parsed as
    // "7" and "-7" as "-7".
    std::string digits = negative ? "-" + std::string(rest) : std::string(rest);
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Digits beyond the 64-bit range fail here, so such a file does not count as a copy and is
    // left alone.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

}  // namespace

std::expected<void, StoreError> prune_copies(const DatabaseFile& file, std::int64_t version) {
    const std::string prefix = file.name + ".bak-";
    // For "library.db" and version 5 this is "library.db.bak-5". The match is on the exact text,
    // so "library.db.bak-05" has the number 5 but is treated as an ordinary copy.
    const std::string own_copy = fmt::format("{}{}", prefix, version);

    std::vector<Copy> copies;
    std::error_code ec;
    std::filesystem::directory_iterator it(file.folder, ec);
    if (ec)
        return std::unexpected(StoreError::io(display_path(file.folder), make_cause(ec.message())));
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        auto name = domain::text::utf8_lossy(it->path().filename().native());
        if (auto number = copy_number(name, prefix))
            copies.push_back(Copy{name, it->path().filename().native(), *number});
    }
    // A failed increment leaves the iterator at its end value, so the error has to be read after
    // the loop. Returning here means nothing is deleted on the strength of a partial listing.
    if (ec)
        return std::unexpected(StoreError::io(display_path(file.folder), make_cause(ec.message())));

    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.number > b.number; });
    // The copy of this start's version is always kept and counts as one of the three.
    std::size_t kept = 0;
    bool own_listed = std::any_of(copies.begin(), copies.end(),
                                  [&](const Copy& c) { return c.name == own_copy; });
    // With version 1 and copies 1, 6, 7 and 8, one place goes to copy 1 and two are left: 8 and 7
    // stay, 6 is deleted. Without a copy 1 in the folder, all three places go to the highest
    // numbers.
    std::size_t room = own_listed ? kCopiesKept - 1 : kCopiesKept;
    for (const auto& copy : copies) {
        if (copy.name == own_copy)
            continue;
        if (kept < room) {
            ++kept;
            continue;
        }
        auto joined = join_app_path(file.folder, copy.native);
        auto path = file.folder / copy.native;
        if (!joined)
            return std::unexpected(
                StoreError::io(display_path(path), make_cause("other: " + joined.error().text)));
        if (auto removed = remove_file(*joined, false); !removed) {
            return std::unexpected(
                StoreError::io(display_path(path), make_cause("other: " + removed.error().text)));
        }
    }
    return {};
}

}  // namespace zuno::store::startup
