/*
 * Copies each track's key, artist and title into one text buffer and finds repeated keys and
 * repeated pairs by hashing. The two read functions fill a pass through read_rows and add; passes
 * over separate id ranges can be put together with append or joined before form groups, sorts and
 * cuts. Rows hold offsets into the buffer, not pointers, so it may grow and move while rows are
 * added, but a view from text is good only until the buffer next changes. The hashes add stores
 * are reused by form and stay right when rows move to another pass.
 */
#include "health/duplicate_candidates.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <tuple>
#include <unordered_set>

#include "health/health_report_sql.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::health_candidates {

namespace {

using PairView = std::pair<std::string_view, std::string_view>;

// The factor 31 makes the order count, so swapping artist and title normally gives another hash.
struct PairViewHash {
    std::size_t operator()(const PairView& pair) const noexcept {
        const std::hash<std::string_view> hash;
        return hash(pair.first) * 31 + hash(pair.second);
    }
};

std::string_view space_trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Empty or all-space text stops here; substr would throw on npos.
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  ab " the first non-space is at 2 and the last at 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Touches A to Z only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Must stay in lower case: it is compared with artists already trimmed and lowered.
constexpr std::string_view kUnknownArtist = "unknown artist";

// Marks both a row without a group and a free slot of the table, so row numbers and group numbers
// must stay below it.
constexpr std::uint32_t kNoGroup = 0xffffffffU;

// Numbers the groups of equal rows in the order their first rows come, in one open-addressing
// table of row numbers (a node per row would cost an allocation and a cache miss each). Rows
// `take` refuses get kNoGroup; `hash` is a row's stored hash, `same` compares two rows.
template <class Take, class Hash, class Same>
std::vector<std::uint32_t> group_numbers(std::size_t rows, Take take, Hash hash, Same same,
                                         std::uint32_t& groups) {
    std::vector<std::uint32_t> numbers(rows, kNoGroup);
    // A power of two lets `& mask` stand in for a division, and at least twice as many slots as
    // rows keeps some free, which is what ends every probe. For 3 rows, 3 * 2 + 2 = 8 slots and a
    // mask of 7; for none, 2 slots.
    const std::size_t mask = std::bit_ceil(rows * 2 + 2) - 1;
    std::vector<std::uint32_t> slots(mask + 1, kNoGroup);  // the first row of a group
    groups = 0;
    for (std::uint32_t row = 0; row < rows; ++row) {
        if (!take(row)) {
            continue;
        }
        const std::size_t h = hash(row);
        // Linear probing: a taken slot of another group sends the search to the next one, wrapping
        // from the last slot to 0.
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const std::uint32_t first = slots[at];
            if (first == kNoGroup) {
                slots[at] = row;
                // Rows are visited in ascending order, so the numbers run from 0 without gaps and
                // `groups` ends as their count.
                numbers[row] = groups++;
                break;
            }
            // The full hashes are compared first to spare most text comparisons; `same` still
            // decides, so two texts with one hash stay two groups.
            if (hash(first) == h && same(first, row)) {
                numbers[row] = numbers[first];
                break;
            }
        }
    }
    return numbers;
}

}  // namespace

// Trims and lowers by the same helpers as keep_lower_trimmed; the two must agree for their results
// to compare equal.
std::string sql_lower_trim(std::string_view text) {
    std::string out(space_trimmed(text));
    std::transform(out.begin(), out.end(), out.begin(), &ascii_lower);
    return out;
}

CandidatePass::Span CandidatePass::keep(std::string_view text) {
    // The offset is the buffer's end before the append, which is where the new text will start.
    const Span span{arena_.size(), text.size()};
    arena_.append(text);
    return span;
}

CandidatePass::Span CandidatePass::keep_lower_trimmed(std::string_view text) {
    const auto trimmed = space_trimmed(text);
    const Span span{arena_.size(), trimmed.size()};
    arena_.append(trimmed);
    // Lowers only the bytes just appended; those before the offset belong to earlier texts, and
    // keys among them must keep their case.
    std::transform(arena_.begin() + static_cast<std::ptrdiff_t>(span.offset), arena_.end(),
                   arena_.begin() + static_cast<std::ptrdiff_t>(span.offset), &ascii_lower);
    return span;
}

void CandidatePass::add(std::int64_t id, std::string_view key, std::string_view artist,
                        std::string_view title) {
    Row row;
    row.id = id;
    row.key = keep(key);
    row.artist = keep_lower_trimmed(artist);
    row.title = keep_lower_trimmed(title);
    // The key is stored and hashed as it comes, neither trimmed nor lowered, so keys differing in
    // case are different files.
    row.key_hash = std::hash<std::string_view>()(key);
    // Hashes the stored, lowered texts, so " ABBA" and "abba" hash alike. The views are taken
    // after both texts are kept, since an append may move the buffer.
    row.pair_hash = PairViewHash()(PairView{text(row.artist), text(row.title)});
    rows_.push_back(row);
}

// The statement must give id, key, artist and title in this column order. The first column that
// fails to read ends the visit, and the rows gathered so far are dropped with the pass.
template <class... Args>
std::expected<CandidatePass, sqlite::Error> CandidatePass::read_rows(sqlite::Connection& connection,
                                                                     std::string_view sql,
                                                                     const Args&... args) {
    CandidatePass pass;
    auto read = sqlite::visit_rows(
        connection, sql,
        [&pass](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id) {
                return std::unexpected(id.error());
            }
            std::string_view key;
            // A NULL key is no error: it stays an empty view, which form leaves out of the key
            // groups and same_file replaces by the id.
            if (!row.is_null(1)) {
                auto text = row.text_view_at(1);
                if (!text) {
                    return std::unexpected(text.error());
                }
                key = *text;
            }
            auto artist = row.text_view_at(2);
            if (!artist) {
                return std::unexpected(artist.error());
            }
            auto title = row.text_view_at(3);
            if (!title) {
                return std::unexpected(title.error());
            }
            // The texts are copied now, since column text from SQLite does not outlast the
            // statement's next step.
            pass.add(*id, key, *artist, *title);
            return {};
        },
        args...);
    if (!read) {
        return std::unexpected(read.error());
    }
    return pass;
}

std::expected<CandidatePass, sqlite::Error> CandidatePass::read(sqlite::Connection& connection) {
    return read_rows(connection, health_sql::kCandidatePass);
}

std::expected<CandidatePass, sqlite::Error> CandidatePass::read(sqlite::Connection& connection,
                                                                std::int64_t first,
                                                                std::int64_t last) {
    return read_rows(connection, health_sql::kCandidateRange, first, last);
}

void CandidatePass::append(const CandidatePass& later) {
    // Taken before the buffer grows: with 100 bytes here, a text at offset 4 of `later` is found
    // at 104 afterwards.
    const std::size_t shift = arena_.size();
    arena_.append(later.arena_);
    rows_.reserve(rows_.size() + later.rows_.size());
    for (Row row : later.rows_) {
        row.key.offset += shift;
        row.artist.offset += shift;
        row.title.offset += shift;
        rows_.push_back(row);
    }
}

// The files the distinct count tells apart: the key, or "id:" and the id for a track without one.
bool CandidatePass::same_file(const Row& a, const Row& b) const {
    const bool a_keyed = a.key.size > 0;
    const bool b_keyed = b.key.size > 0;
    // Two keyed rows are one file when their keys match, even under different ids; two keyless
    // rows only when they are the same track.
    if (a_keyed && b_keyed) {
        return text(a.key) == text(b.key);
    }
    if (!a_keyed && !b_keyed) {
        return a.id == b.id;
    }
    const Row& keyed = a_keyed ? a : b;
    const Row& bare = a_keyed ? b : a;
    // A track whose key is the text "id:7" is thus the same file as keyless track 7.
    return text(keyed.key) == "id:" + std::to_string(bare.id);
}

CandidatePass CandidatePass::joined(const std::vector<const CandidatePass*>& pieces) {
    CandidatePass pass;
    std::size_t bytes = 0;
    std::size_t rows = 0;
    // A first walk adds up the sizes so that the buffer and the rows are each reserved once; the
    // second copies in the order given, which becomes the row order.
    for (const auto* piece : pieces) {
        bytes += piece->arena_.size();
        rows += piece->rows_.size();
    }
    pass.arena_.reserve(bytes);
    pass.rows_.reserve(rows);
    for (const auto* piece : pieces) {
        pass.append(*piece);
    }
    return pass;
}

CandidateLists CandidatePass::candidates(std::size_t cap) const {
    return form(cap, nullptr);
}

CandidatePass::ListsAndMembers CandidatePass::candidates_with_members(std::size_t cap) const {
    ListsAndMembers out;
    out.lists = form(cap, &out.ids);
    return out;
}

// Forms both lists; with `ids`, also the ids of the rows in a group of a kept key or pair, in
// the order read: the rows `members` finds by their texts, since the groups are those texts.
CandidateLists CandidatePass::form(std::size_t cap, std::vector<std::int64_t>* ids) const {
    CandidateLists lists;
    const std::size_t count = rows_.size();

    std::uint32_t key_groups = 0;
    // Keyless rows are refused, or all of them would form one large group of copies.
    const auto key_group = group_numbers(
        count, [&](std::uint32_t r) { return rows_[r].key.size > 0; },
        [&](std::uint32_t r) { return rows_[r].key_hash; },
        [&](std::uint32_t a, std::uint32_t b) { return text(rows_[a].key) == text(rows_[b].key); },
        key_groups);
    std::vector<std::uint32_t> copies(key_groups, 0);
    std::vector<std::uint32_t> key_first(key_groups, kNoGroup);
    // Counts the rows of each key group and notes its first row, from which the key's text is
    // taken below.
    for (std::uint32_t r = 0; r < count; ++r) {
        if (const auto g = key_group[r]; g != kNoGroup) {
            key_first[g] = key_first[g] == kNoGroup ? r : key_first[g];
            ++copies[g];
        }
    }
    std::vector<std::tuple<std::string_view, std::uint32_t, std::uint32_t>> copied;
    for (std::uint32_t g = 0; g < key_groups; ++g) {
        if (copies[g] > 1) {
            copied.emplace_back(text(rows_[key_first[g]].key), copies[g], g);
        }
    }
    // Keys are distinct between groups, so the order is total. With a held twice, b three times
    // and c twice, a cap of 2 keeps b and a.
    std::sort(copied.begin(), copied.end(), [](const auto& a, const auto& b) {
        return std::get<1>(a) != std::get<1>(b) ? std::get<1>(a) > std::get<1>(b)
                                                : std::get<0>(a) < std::get<0>(b);
    });
    std::vector<bool> key_kept(key_groups, false);
    for (std::size_t i = 0; i < copied.size() && i < cap; ++i) {
        lists.keys.emplace_back(std::get<0>(copied[i]));
        // Only keys within the cap are marked, so rows of a key that was cut off give no id
        // through it.
        key_kept[std::get<2>(copied[i])] = true;
    }

    // Per pair, its first row and whether a second, distinct file holds it too.
    auto pair_of = [&](std::uint32_t r) {
        return PairView{text(rows_[r].artist), text(rows_[r].title)};
    };
    std::uint32_t pair_groups = 0;
    const auto pair_group = group_numbers(
        count,
        [&](std::uint32_t r) {
            const auto pair = pair_of(r);
            // Refused rows can still be listed through their key.
            return !pair.first.empty() && !pair.second.empty() && pair.first != kUnknownArtist;
        },
        [&](std::uint32_t r) { return rows_[r].pair_hash; },
        [&](std::uint32_t a, std::uint32_t b) { return pair_of(a) == pair_of(b); }, pair_groups);
    std::vector<std::uint32_t> pair_first(pair_groups, kNoGroup);
    std::vector<bool> by_two_files(pair_groups, false);
    for (std::uint32_t r = 0; r < count; ++r) {
        const auto g = pair_group[r];
        if (g == kNoGroup) {
            continue;
        }
        if (pair_first[g] == kNoGroup) {
            pair_first[g] = r;
        } else if (!by_two_files[g] && !same_file(rows_[pair_first[g]], rows_[r])) {
            by_two_files[g] = true;
        }
    }
    // Each pair is one group's, so no two compare equal and the group never decides the order.
    std::vector<std::pair<PairView, std::uint32_t>> shared;
    for (std::uint32_t g = 0; g < pair_groups; ++g) {
        if (by_two_files[g]) {
            shared.emplace_back(pair_of(pair_first[g]), g);
        }
    }
    std::sort(shared.begin(), shared.end());
    std::vector<bool> pair_kept(pair_groups, false);
    for (std::size_t i = 0; i < shared.size() && i < cap; ++i) {
        // Copied into strings, because the lists may outlive the buffer the views point into.
        lists.pairs.emplace_back(std::string(shared[i].first.first),
                                 std::string(shared[i].first.second));
        pair_kept[shared[i].second] = true;
    }
    if (ids != nullptr) {
        for (std::uint32_t r = 0; r < count; ++r) {
            const auto k = key_group[r];
            const auto p = pair_group[r];
            // One test for both groups gives a row matching by key and by pair a single id. The
            // kNoGroup checks must come first, as that value is no valid index.
            if ((k != kNoGroup && key_kept[k]) || (p != kNoGroup && pair_kept[p])) {
                ids->push_back(rows_[r].id);
            }
        }
    }
    return lists;
}

std::vector<std::int64_t> CandidatePass::members(const CandidateLists& lists) const {
    // Both sets hold views into `lists`, which lives through the call, so no text is copied.
    const std::unordered_set<std::string_view> keys(lists.keys.begin(), lists.keys.end());
    std::unordered_set<PairView, PairViewHash> pairs;
    for (const auto& [artist, title] : lists.pairs) {
        pairs.emplace(artist, title);
    }
    std::vector<std::int64_t> ids;
    for (const auto& row : rows_) {
        // The size check keeps an empty string among the listed keys from matching every keyless
        // track.
        const bool by_key = row.key.size > 0 && keys.contains(text(row.key));
        if (by_key || pairs.contains(PairView{text(row.artist), text(row.title)})) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

}  // namespace zuno::store::health_candidates
