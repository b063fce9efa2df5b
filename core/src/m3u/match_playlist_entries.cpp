/*
 * Finds the library track behind each playlist entry, trying the surest evidence first: the exact
 * path, then the file's key, then the last pieces of the path, then the tags. The first way that
 * gives a track ends the search, and a way that leaves several tracks open gives none, so the next
 * one gets its turn. One matcher serves the whole list, because the budget for reading file keys
 * is shared by all entries. The lookups go to an index built beforehand; the file system is
 * touched only to resolve paths and compute keys.
 */
#include "zuno/core/m3u/match_playlist_entries.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

#include "zuno/core/m3u/playlist_writer.hpp"
#include "zuno/domain/collapse_whitespace.hpp"
#include "zuno/domain/m3u/path_match_key.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::m3u {
namespace {

namespace stdfs = std::filesystem;
using domain::UnmatchedReasonDto;
using domain::m3u::M3uEntry;

// One call's state: the index, the folders, and the keys spent so far.
class EntryMatcher {
  public:
    EntryMatcher(store::TrackMatchIndex index, stdfs::path base_folder,
                 std::vector<stdfs::path> library_folders, const FileKeyReader& file_key)
        : index_(std::move(index)), base_(std::move(base_folder)), file_key_(file_key) {
        // Candidates are resolved the same way before they are compared with these folders, so
        // links on either side do not upset the test. A folder that cannot be resolved is left
        // out, and files under it then get no match by key.
        for (const auto& folder : library_folders) {
            std::error_code ec;
            auto canonical = stdfs::canonical(folder, ec);
            if (!ec) {
                folders_.push_back(std::move(canonical));
            }
        }
    }

    EntryMatch match(const M3uEntry& entry) {
        if (entry.target.kind == domain::m3u::M3uTarget::Kind::Url) {
            return UnmatchedReasonDto::Unsupported;
        }
        const std::string& text = entry.target.text;
        const auto candidates = candidate_paths(text);
        // The order matters: by_path only looks in the index, while by_key touches the disk and
        // spends budget, so it runs only for entries whose path is unknown.
        if (auto id = by_path(candidates)) {
            return MatchedTrack{*id, MatchKind::ByPath};
        }
        if (auto id = by_key(candidates)) {
            return MatchedTrack{*id, MatchKind::ByKey};
        }
        if (auto id = by_tail(text)) {
            return MatchedTrack{*id, MatchKind::ByTail};
        }
        if (auto id = by_tags(entry)) {
            return MatchedTrack{*id, MatchKind::ByTags};
        }
        return UnmatchedReasonDto::NotInLibrary;
    }

  private:
    // The text as written and, when it holds a backslash, with "/" in its place; each absolute
    // one ("/" first) alone, any other under the base folder; lexically normalised. A network
    // path has none.
    std::vector<stdfs::path> candidate_paths(const std::string& text) const {
        std::vector<stdfs::path> paths;
        // Without candidates by_path and by_key find nothing, but by_tail and by_tags still work
        // from the entry itself.
        if (text.starts_with("//") || text.starts_with("\\\\")) {
            return paths;
        }
        // A backslash may be part of a file name here, so the text as written is kept and tried
        // first. Under base "/home/m", the text "..\a\b.mp3" is first one odd name in that folder,
        // then, with slashes, becomes "/home/a/b.mp3".
        std::vector<std::string> texts{text};
        if (text.find('\\') != std::string::npos) {
            std::string slashed = text;
            std::replace(slashed.begin(), slashed.end(), '\\', '/');
            texts.push_back(std::move(slashed));
        }
        for (const auto& candidate : texts) {
            const stdfs::path given(candidate);
            paths.push_back(normalize_path_lexically(
                candidate.starts_with('/') || base_.empty() ? given : base_ / given));
        }
        return paths;
    }

    std::optional<std::int64_t> by_path(const std::vector<stdfs::path>& candidates) const {
        for (const auto& candidate : candidates) {
            if (const auto hit = index_.by_path.find(candidate.native());
                hit != index_.by_path.end()) {
                return hit->second;
            }
        }
        return std::nullopt;
    }

    std::optional<std::int64_t> by_key(const std::vector<stdfs::path>& candidates) {
        for (const auto& candidate : candidates) {
            // The budget spans the whole call. Once it is spent, this and later entries get no
            // match by key but can still match by tail or tags.
            if (keys_spent_ >= kMatchFileKeyBudget) {
                return std::nullopt;
            }
            // A relative candidate (no base folder) would resolve against the working folder.
            if (!candidate.is_absolute()) {
                continue;
            }
            std::error_code ec;
            // canonical needs an existing file and follows links, so a link inside a library
            // folder that points outside fails the test below.
            const stdfs::path canonical = stdfs::canonical(candidate, ec);
            if (ec || !inside_a_library_folder(canonical)) {
                continue;  // files outside the library folders are never read
            }
            // Counted before the read, so a key that cannot be computed uses up budget as well.
            ++keys_spent_;
            // The caller's reader takes the place of the built-in one when it is set; an empty one
            // falls back to fs::compute_file_key.
            auto key = file_key_ ? file_key_(canonical) : fs::compute_file_key(canonical);
            if (!key) {
                continue;
            }
            // A key shared by several tracks does not tell which one is meant, so it counts as no
            // match and the next candidate is tried.
            const auto hit = index_.by_key.find(*key);
            if (hit != index_.by_key.end() && hit->second.size() == 1) {
                return hit->second.front();
            }
        }
        return std::nullopt;
    }

    bool inside_a_library_folder(const stdfs::path& canonical) const {
        return std::any_of(folders_.begin(), folders_.end(), [&](const stdfs::path& folder) {
            return fs::lies_inside(canonical, folder);
        });
    }

    // The entry's text as written, by its last pieces: two, then one more while several tracks
    // remain, the whole text last.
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
        // Pointers into the index, which stays unchanged during the call, so narrowing the list
        // copies no candidates.
        std::vector<const store::TailCandidate*> left;
        left.reserve(hit->second.size());
        for (const auto& candidate : hit->second) {
            left.push_back(&candidate);
        }
        const std::size_t n = pieces.size();
        // k is the number of last pieces already compared. For the pieces x, a, b, s the tail key
        // covers b and s; if several tracks remain, "/a/b/s" is tried, then "/x/a/b/s". A lone
        // track wins at once, without comparing the earlier pieces. The indexing needs at least
        // two pieces whenever there is a tail key.
        for (std::size_t k = 2;; ++k) {
            if (left.size() == 1) {
                return left.front()->id;
            }
            if (left.empty() || k == n) {
                return std::nullopt;
            }
            std::string suffix;
            for (std::size_t i = n - (k + 1); i < n; ++i) {
                suffix += '/';
                suffix += pieces[i];
            }
            // The suffix starts with "/" so that a piece must match in full: "/b/s" does not fit
            // "ab/s". With all pieces in use, a stored path may equal them exactly and have no
            // leading "/", so that form is allowed too.
            const bool whole = k + 1 == n;
            std::erase_if(left, [&](const store::TailCandidate* candidate) {
                const std::string_view path = candidate->key_path;
                return !(path.ends_with(suffix) ||
                         (whole && path == std::string_view(suffix).substr(1)));
            });
        }
    }

    std::optional<std::int64_t> by_tags(const M3uEntry& entry) const {
        // The title is required; artist and duration only narrow the choice when the entry has
        // them.
        if (!entry.title) {
            return std::nullopt;
        }
        const auto hit = index_.by_title.find(domain::collapse_whitespace(*entry.title));
        if (hit == index_.by_title.end()) {
            return std::nullopt;
        }
        std::optional<std::string> artist;
        if (entry.artist) {
            // An artist of white space alone is treated as absent; otherwise it would rule out
            // every track that has an artist.
            if (std::string collapsed = domain::collapse_whitespace(*entry.artist);
                !collapsed.empty()) {
                artist = std::move(collapsed);
            }
        }
        std::optional<std::int64_t> duration_ms;
        if (entry.duration_secs) {
            // Widened before multiplying, so the product is worked out in 64 bits. An entry of 200
            // seconds becomes 200000 ms, and a track of 201500 ms is then 1500 ms away.
            duration_ms = static_cast<std::int64_t>(*entry.duration_secs) * 1'000;
        }
        std::optional<std::int64_t> found;
        for (const auto& candidate : hit->second) {
            if (artist && std::string_view(candidate.artist) != *artist) {
                continue;
            }
            // The gap is taken without sign, so a track may be shorter or longer by up to the
            // tolerance, limit included.
            if (duration_ms) {
                const std::int64_t gap = candidate.duration_ms > *duration_ms
                                             ? candidate.duration_ms - *duration_ms
                                             : *duration_ms - candidate.duration_ms;
                if (gap > kTagDurationToleranceMs) {
                    continue;
                }
            }
            if (found) {
                return std::nullopt;  // two fit: none is chosen
            }
            found = candidate.id;
        }
        return found;
    }

    store::TrackMatchIndex index_;
    stdfs::path base_;
    std::vector<stdfs::path> folders_;
    // Held by reference, so the reader must outlive the matcher; match_playlist_entries keeps the
    // matcher within its own call.
    const FileKeyReader& file_key_;
    std::size_t keys_spent_ = 0;
};

}  // namespace

// Gives one outcome for each entry, in the same order, which is what summarize_playlist_import
// relies on to pair them by position. Earlier entries get first use of the key budget.
std::vector<EntryMatch> match_playlist_entries(std::vector<M3uEntry> entries,
                                               store::TrackMatchIndex index,
                                               stdfs::path base_folder,
                                               std::vector<stdfs::path> library_folders,
                                               const FileKeyReader& file_key) {
    EntryMatcher matcher(std::move(index), std::move(base_folder), std::move(library_folders),
                         file_key);
    std::vector<EntryMatch> matches;
    matches.reserve(entries.size());
    for (const auto& entry : entries) {
        matches.push_back(matcher.match(entry));
    }
    return matches;
}

}  // namespace zuno::core::m3u
