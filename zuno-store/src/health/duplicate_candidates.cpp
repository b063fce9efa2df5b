#include "health/duplicate_candidates.hpp"

#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "health/health_report_sql.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::health_candidates {

namespace {

using PairView = std::pair<std::string_view, std::string_view>;

struct PairViewHash {
    std::size_t operator()(const PairView& pair) const noexcept {
        const std::hash<std::string_view> hash;
        return hash(pair.first) * 31 + hash(pair.second);
    }
};

std::string_view space_trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::string_view kUnknownArtist = "unknown artist";

}  // namespace

std::string sql_lower_trim(std::string_view text) {
    std::string out(space_trimmed(text));
    std::transform(out.begin(), out.end(), out.begin(), &ascii_lower);
    return out;
}

CandidatePass::Span CandidatePass::keep(std::string_view text) {
    const Span span{arena_.size(), text.size()};
    arena_.append(text);
    return span;
}

CandidatePass::Span CandidatePass::keep_lower_trimmed(std::string_view text) {
    const auto trimmed = space_trimmed(text);
    const Span span{arena_.size(), trimmed.size()};
    for (const char c : trimmed) {
        arena_.push_back(ascii_lower(c));
    }
    return span;
}

void CandidatePass::add(std::int64_t id, std::string_view key, std::string_view artist,
                        std::string_view title) {
    Row row;
    row.id = id;
    row.key = keep(key);
    row.artist = keep_lower_trimmed(artist);
    row.title = keep_lower_trimmed(title);
    rows_.push_back(row);
}

std::expected<CandidatePass, sqlite::Error> CandidatePass::read(sqlite::Connection& connection) {
    CandidatePass pass;
    auto read = sqlite::visit_rows(
        connection, health_sql::kCandidatePass,
        [&pass](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id) {
                return std::unexpected(id.error());
            }
            std::string_view key;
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
            pass.add(*id, key, *artist, *title);
            return {};
        });
    if (!read) {
        return std::unexpected(read.error());
    }
    return pass;
}

// The files the distinct count tells apart: the key, or "id:" and the id for a track without one.
bool CandidatePass::same_file(const Row& a, const Row& b) const {
    const bool a_keyed = a.key.size > 0;
    const bool b_keyed = b.key.size > 0;
    if (a_keyed && b_keyed) {
        return text(a.key) == text(b.key);
    }
    if (!a_keyed && !b_keyed) {
        return a.id == b.id;
    }
    const Row& keyed = a_keyed ? a : b;
    const Row& bare = a_keyed ? b : a;
    return text(keyed.key) == "id:" + std::to_string(bare.id);
}

CandidateLists CandidatePass::candidates(std::size_t cap) const {
    CandidateLists lists;

    std::unordered_map<std::string_view, std::size_t> copies;
    copies.reserve(rows_.size());
    for (const auto& row : rows_) {
        if (row.key.size > 0) {
            ++copies[text(row.key)];
        }
    }
    std::vector<std::pair<std::string_view, std::size_t>> copied;
    for (const auto& [key, count] : copies) {
        if (count > 1) {
            copied.emplace_back(key, count);
        }
    }
    std::sort(copied.begin(), copied.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    for (std::size_t i = 0; i < copied.size() && i < cap; ++i) {
        lists.keys.emplace_back(copied[i].first);
    }

    // Per pair, its first row and whether a second, distinct file holds it too.
    struct Held {
        const Row* first = nullptr;
        bool by_two_files = false;
    };
    std::unordered_map<PairView, Held, PairViewHash> held;
    held.reserve(rows_.size());
    for (const auto& row : rows_) {
        const PairView pair{text(row.artist), text(row.title)};
        if (pair.first.empty() || pair.second.empty() || pair.first == kUnknownArtist) {
            continue;
        }
        auto [entry, added] = held.try_emplace(pair, Held{&row});
        if (!added && !entry->second.by_two_files && !same_file(*entry->second.first, row)) {
            entry->second.by_two_files = true;
        }
    }
    std::vector<PairView> shared;
    for (const auto& [pair, state] : held) {
        if (state.by_two_files) {
            shared.push_back(pair);
        }
    }
    std::sort(shared.begin(), shared.end());
    for (std::size_t i = 0; i < shared.size() && i < cap; ++i) {
        lists.pairs.emplace_back(std::string(shared[i].first), std::string(shared[i].second));
    }
    return lists;
}

std::vector<std::int64_t> CandidatePass::members(const CandidateLists& lists) const {
    const std::unordered_set<std::string_view> keys(lists.keys.begin(), lists.keys.end());
    std::unordered_set<PairView, PairViewHash> pairs;
    for (const auto& [artist, title] : lists.pairs) {
        pairs.emplace(artist, title);
    }
    std::vector<std::int64_t> ids;
    for (const auto& row : rows_) {
        const bool by_key = row.key.size > 0 && keys.contains(text(row.key));
        if (by_key || pairs.contains(PairView{text(row.artist), text(row.title)})) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

}  // namespace zuno::store::health_candidates
