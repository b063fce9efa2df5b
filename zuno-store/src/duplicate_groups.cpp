/*
 * Finds duplicate tracks in two passes: first those that share a file key, then those with the
 * same artist and title whose lengths lie close together. Both passes gather pointers into the
 * caller's candidates, skip groups of one and build their results through the same function. The
 * last sort puts the largest groups first.
 */
#include "zuno/store/duplicate_groups.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "zuno/domain/collapse_whitespace.hpp"

namespace zuno::store {
namespace {

using Rows = std::vector<const DuplicateCandidate*>;

bool has_key(const DuplicateCandidate& c) {
    return c.file_key && !c.file_key->empty();
}

}  // namespace

DuplicateGroup duplicate_group_from_rows(DuplicateKind kind,
                                         std::span<const DuplicateCandidate* const> rows) {
    DuplicateGroup group;
    group.kind = kind;
    // Counts every row, while `members` stops at kDuplicateMembersShown.
    group.total = rows.size();
    for (std::size_t i = 0; i < rows.size() && i < kDuplicateMembersShown; ++i) {
        const auto& c = *rows[i];
        group.members.push_back(
            DuplicateMember{c.id, c.path, c.title, c.artist_text, c.duration_ms, c.size_bytes});
    }
    return group;
}

DuplicateList group_duplicate_tracks(std::span<const DuplicateCandidate> candidates) {
    DuplicateList list;
    std::map<std::string, Rows> by_key;
    for (const auto& c : candidates) {
        if (has_key(c))
            by_key[*c.file_key].push_back(&c);
    }
    for (const auto& [key, rows] : by_key) {
        if (rows.size() < 2)
            continue;
        list.rows.push_back(duplicate_group_from_rows(DuplicateKind::SameFile, rows));
        // One row of the group is not extra: three equal files add 2.
        list.extra_files += rows.size() - 1;
    }

    static const std::string unknown_artist = domain::collapse_whitespace("Unknown Artist");
    std::map<std::pair<std::string, std::string>, Rows> by_tags;
    std::unordered_set<std::string> seen_keys;
    for (const auto& c : candidates) {
        auto artist = domain::collapse_whitespace(c.artist_text);
        auto title = domain::collapse_whitespace(c.title);
        if (artist.empty() || title.empty() || artist == unknown_artist)
            continue;
        // Copies of one file enter the tag pass once, so they cannot form a second group on their
        // own. A copy without usable tags was skipped above and does not use up its key.
        if (has_key(c) && !seen_keys.insert(*c.file_key).second)
            continue;
        by_tags[{std::move(artist), std::move(title)}].push_back(&c);
    }
    for (auto& [pair, rows] : by_tags) {
        if (rows.size() < 2)
            continue;
        std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
            return a->duration_ms != b->duration_ms ? a->duration_ms < b->duration_ms
                                                    : a->id < b->id;
        });
        Rows run;
        auto close_run = [&] {
            if (run.size() >= 2) {
                list.rows.push_back(duplicate_group_from_rows(DuplicateKind::SameTags, run));
                list.extra_files += run.size() - 1;
            }
            run.clear();
        };
        for (const auto* c : rows) {
            // The gap is measured from the previous track, not the run's first: with tolerance T,
            // lengths 0, T and 2T stay one run.
            if (!run.empty() && c->duration_ms - run.back()->duration_ms > kSameLengthToleranceMs)
                close_run();
            run.push_back(c);
        }
        // The last run has no later track to close it.
        close_run();
    }

    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const DuplicateGroup& a, const DuplicateGroup& b) {
                         if (a.total != b.total)
                             return a.total > b.total;
                         // Needs a member in each group: both passes give two or more rows, so
                         // kDuplicateMembersShown must not be 0.
                         return a.members.front().path < b.members.front().path;
                     });
    list.total = list.rows.size();
    return list;
}

}  // namespace zuno::store
