/*
 * Matches the entries of a playlist file to library tracks. build_index turns the store's rows
 * into four tables, and match_entries moves them into one Matcher that takes the entries in order.
 * For each entry, match tries path, file key, path tail and tags, and the first test to settle on
 * one track decides; an ambiguous result falls through to the next test. The matcher carries
 * state: by_key charges file keys to a budget shared by all entries, so the order of the entries
 * can change an outcome.
 */
#pragma once
// The playlist-file matcher in its plain form: node-based std::pmr::unordered_map tables with a
// string of its own for every text, built from the rows the store reads, and the same four tests
// over them. The tests and the benchmark hold the faster index and matcher to it: the same
// tables, and the same outcome for every entry.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "zuno/core/m3u/match_playlist_entries.hpp"
#include "zuno/core/m3u/playlist_writer.hpp"
#include "zuno/domain/collapse_whitespace.hpp"
#include "zuno/domain/m3u/path_match_key.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/fs/roots.hpp"
#include "zuno/store/m3u.hpp"

namespace zuno::testing::plain_match {

// Hashing and comparing by the key text, whatever string type holds it.
struct KeyHash {
    using is_transparent = void;
    // With is_transparent here and in KeyEqual, find takes a std::string or a view directly,
    // without building a pmr string for each lookup.
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};
struct KeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};
template <class Value>
using Table = std::pmr::unordered_map<std::pmr::string, Value, KeyHash, KeyEqual>;

// `key_path` is the whole path in key form, which by_tail needs to tell apart tracks that share a
// tail.
struct TailCandidate {
    std::int64_t id = 0;
    std::pmr::string key_path;
};

// `artist` is stored with its white space collapsed, as by_tags collapses the entry's artist
// before comparing.
struct TitleCandidate {
    std::pmr::string artist;
    std::int64_t id = 0;
    std::int64_t duration_ms = 0;
};

// Every text, list and node in one arena, as the index kept them before its texts were shared.
struct Index {
    // Declared first so that it is destroyed last, after the tables that live in its memory. It
    // sits on the heap so that moving an Index leaves its address unchanged, since the tables hold
    // plain pointers to it.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> arena =
        std::make_unique<std::pmr::monotonic_buffer_resource>();
    Table<std::int64_t> by_path{arena.get()};
    Table<std::pmr::vector<std::int64_t>> by_key{arena.get()};
    Table<std::pmr::vector<TailCandidate>> by_tail{arena.get()};
    Table<std::pmr::vector<TitleCandidate>> by_title{arena.get()};
};

inline Index build_index(std::vector<store::MatchTrackRow> rows) {
    const auto by_id = [](const auto& a, const auto& b) { return a.id < b.id; };
    // Ascending ids fix the order of every list and decide which row wins a duplicate path below.
    if (!std::is_sorted(rows.begin(), rows.end(), by_id)) {
        std::stable_sort(rows.begin(), rows.end(), by_id);
    }
    Index index;
    std::pmr::memory_resource* const arena = index.arena.get();
    index.by_path.reserve(rows.size());
    index.by_key.reserve(rows.size());
    index.by_tail.reserve(rows.size());
    index.by_title.reserve(rows.size());
    for (auto& row : rows) {
        if (row.file_key && !row.file_key->empty()) {
            // Keeps all ids of a key, because by_key must be able to see that a key is shared.
            index.by_key[std::pmr::string(*row.file_key, arena)].push_back(row.id);
        }
        const std::string key_path = domain::m3u::path_match_key(row.path);
        const auto pieces = domain::m3u::path_pieces(key_path);
        if (auto tail = store::tail_key_of(pieces)) {
            // The string gets the arena by hand: the vector passes its allocator on to types that
            // accept one, which a plain aggregate does not, and the text would otherwise be
            // allocated outside the arena.
            index.by_tail[std::pmr::string(*tail, arena)].push_back(
                {row.id, std::pmr::string(key_path, arena)});
        }
        if (const std::string title = domain::collapse_whitespace(row.title); !title.empty()) {
            index.by_title[std::pmr::string(title, arena)].push_back(
                {std::pmr::string(domain::collapse_whitespace(row.artist_text), arena), row.id,
                 row.duration_ms});
        }
        // Overwrites, so among rows with the same path the last one, with the highest id, is kept.
        index.by_path.insert_or_assign(std::pmr::string(row.path, arena), row.id);
    }
    return index;
}

class Matcher {
  public:
    Matcher(Index index, std::filesystem::path base_folder,
            const std::vector<std::filesystem::path>& library_folders,
            const core::m3u::FileKeyReader& file_key)
        : index_(std::move(index)), base_(std::move(base_folder)), file_key_(file_key) {
        // Stored in canonical form because by_key compares them with canonical file paths; a root
        // reached through a symlink would otherwise seem not to contain its own files. A folder
        // that cannot be resolved is left out, and by_key gets no matches on its account.
        for (const auto& folder : library_folders) {
            std::error_code ec;
            auto canonical = std::filesystem::canonical(folder, ec);
            if (!ec) {
                folders_.push_back(std::move(canonical));
            }
        }
    }

    core::m3u::EntryMatch match(const domain::m3u::M3uEntry& entry) {
        using core::m3u::MatchedTrack;
        using core::m3u::MatchKind;
        // A URL is turned away before any test, even if its title and artist would fit a track.
        if (entry.target.kind == domain::m3u::M3uTarget::Kind::Url) {
            return domain::UnmatchedReasonDto::Unsupported;
        }
        const std::string& text = entry.target.text;
        const auto candidates = candidate_paths(text);
        if (auto id = by_path(candidates)) {
            return MatchedTrack{*id, MatchKind::ByPath};
        }
        if (auto id = by_key(candidates)) {
            return MatchedTrack{*id, MatchKind::ByKey};
        }
        // Works from the entry's raw text, not from the candidates, so it can still hit when
        // candidate_paths gave none.
        if (auto id = by_tail(text)) {
            return MatchedTrack{*id, MatchKind::ByTail};
        }
        if (auto id = by_tags(entry)) {
            return MatchedTrack{*id, MatchKind::ByTags};
        }
        return domain::UnmatchedReasonDto::NotInLibrary;
    }

  private:
    // Gives the text as it stands, then with backslashes turned into slashes. With the base /pl,
    // "a\b.mp3" gives "/pl/a\b.mp3" first, since a backslash is legal in a POSIX file name, and
    // then "/pl/a/b.mp3".
    std::vector<std::filesystem::path> candidate_paths(const std::string& text) const {
        std::vector<std::filesystem::path> paths;
        // Texts that begin like a network share get no candidates, which leaves them to the tail
        // and tag tests.
        if (text.starts_with("//") || text.starts_with("\\\\")) {
            return paths;
        }
        std::vector<std::string> texts{text};
        if (text.find('\\') != std::string::npos) {
            std::string slashed = text;
            std::replace(slashed.begin(), slashed.end(), '\\', '/');
            texts.push_back(std::move(slashed));
        }
        for (const auto& candidate : texts) {
            const std::filesystem::path given(candidate);
            paths.push_back(core::m3u::normalize_path_lexically(
                candidate.starts_with('/') || base_.empty() ? given : base_ / given));
        }
        return paths;
    }

    std::optional<std::int64_t> by_path(
        const std::vector<std::filesystem::path>& candidates) const {
        for (const auto& candidate : candidates) {
            if (const auto hit = index_.by_path.find(candidate.native());
                hit != index_.by_path.end()) {
                return hit->second;
            }
        }
        return std::nullopt;
    }

    std::optional<std::int64_t> by_key(const std::vector<std::filesystem::path>& candidates) {
        for (const auto& candidate : candidates) {
            // Once the budget is spent this test gives nothing for the rest of the matcher's life,
            // while the other three go on working.
            if (keys_spent_ >= core::m3u::kMatchFileKeyBudget) {
                return std::nullopt;
            }
            if (!candidate.is_absolute()) {
                continue;
            }
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::status(candidate, ec)) || ec) {
                continue;
            }
            const auto canonical = std::filesystem::canonical(candidate, ec);
            // The resolved path is what counts: a link inside a library folder that leads out of
            // all of them is skipped before its key is read, and costs no budget.
            if (ec || std::none_of(folders_.begin(), folders_.end(), [&](const auto& folder) {
                    return fs::lies_inside(canonical, folder);
                })) {
                continue;
            }
            // Counted before the read, so a key that cannot be computed uses up budget too.
            ++keys_spent_;
            auto key = file_key_ ? file_key_(canonical) : fs::compute_file_key(canonical);
            if (!key) {
                continue;
            }
            const auto hit = index_.by_key.find(*key);
            // A key shared by several tracks picks none of them, and the next candidate gets its
            // turn.
            if (hit != index_.by_key.end() && hit->second.size() == 1) {
                return hit->second.front();
            }
        }
        return std::nullopt;
    }

    std::optional<std::int64_t> by_tail(const std::string& text) const {
        const std::string key = domain::m3u::path_match_key(text);
        const auto pieces = domain::m3u::path_pieces(key);
        const auto tail = store::tail_key_of(pieces);
        if (!tail) {
            return std::nullopt;
        }
        const auto hit = index_.by_tail.find(*tail);
        if (hit == index_.by_tail.end()) {
            return std::nullopt;
        }
        std::vector<const TailCandidate*> left;
        for (const auto& candidate : hit->second) {
            left.push_back(&candidate);
        }
        const std::size_t n = pieces.size();
        // k is the number of pieces already compared, with the tail key taken to stand for two.
        // For "music/a/b/x.mp3" n is 4: the rounds compare "/a/b/x.mp3" and then
        // "/music/a/b/x.mp3", and at k = 4 the search gives up if several tracks are still left.
        for (std::size_t k = 2;; ++k) {
            if (left.size() == 1) {
                return left.front()->id;
            }
            if (left.empty() || k == n) {
                return std::nullopt;
            }
            std::string suffix;
            for (std::size_t i = n - (k + 1); i < n; ++i) {
                // The leading slash ties the match to whole pieces: "/b/c/x.mp3" does not fit the
                // end of "ab/c/x.mp3".
                suffix += '/';
                suffix += pieces[i];
            }
            // Once all pieces are in the suffix, a key path with no leading slash can only equal
            // it without its first '/', so that form is accepted as well.
            const bool whole = k + 1 == n;
            std::erase_if(left, [&](const TailCandidate* candidate) {
                const std::string_view path = candidate->key_path;
                return !(path.ends_with(suffix) ||
                         (whole && path == std::string_view(suffix).substr(1)));
            });
        }
    }

    // The title is required; artist and duration narrow the choice only when the entry has them.
    std::optional<std::int64_t> by_tags(const domain::m3u::M3uEntry& entry) const {
        if (!entry.title) {
            return std::nullopt;
        }
        const auto hit = index_.by_title.find(domain::collapse_whitespace(*entry.title));
        if (hit == index_.by_title.end()) {
            return std::nullopt;
        }
        std::optional<std::string> artist;
        if (entry.artist) {
            // A blank artist counts as none; compared as it is, it would rule out every track that
            // has an artist.
            if (std::string collapsed = domain::collapse_whitespace(*entry.artist);
                !collapsed.empty()) {
                artist = std::move(collapsed);
            }
        }
        std::optional<std::int64_t> duration_ms;
        if (entry.duration_secs) {
            // Widened before multiplying, so the product is formed in 64 bits.
            duration_ms = static_cast<std::int64_t>(*entry.duration_secs) * 1'000;
        }
        std::optional<std::int64_t> found;
        for (const auto& candidate : hit->second) {
            if (artist && std::string_view(candidate.artist) != *artist) {
                continue;
            }
            if (duration_ms) {
                const std::int64_t gap = candidate.duration_ms > *duration_ms
                                             ? candidate.duration_ms - *duration_ms
                                             : *duration_ms - candidate.duration_ms;
                // A gap equal to the tolerance still passes.
                if (gap > core::m3u::kTagDurationToleranceMs) {
                    continue;
                }
            }
            // A second fitting track ends the search with no result, so the order of the list
            // cannot pick a winner.
            if (found) {
                return std::nullopt;
            }
            found = candidate.id;
        }
        return found;
    }

    Index index_;
    std::filesystem::path base_;
    std::vector<std::filesystem::path> folders_;
    // Held by reference: the reader must outlive the matcher. The default argument of
    // match_entries does, as it lasts until that call is over.
    const core::m3u::FileKeyReader& file_key_;
    std::size_t keys_spent_ = 0;
};

// One outcome per entry, in order, as the plain matcher decides it.
inline std::vector<core::m3u::EntryMatch> match_entries(
    const std::vector<domain::m3u::M3uEntry>& entries, Index index,
    std::filesystem::path base_folder, const std::vector<std::filesystem::path>& library_folders,
    const core::m3u::FileKeyReader& file_key = {}) {
    Matcher matcher(std::move(index), std::move(base_folder), library_folders, file_key);
    std::vector<core::m3u::EntryMatch> matches;
    matches.reserve(entries.size());
    for (const auto& entry : entries) {
        matches.push_back(matcher.match(entry));
    }
    return matches;
}

}  // namespace zuno::testing::plain_match
