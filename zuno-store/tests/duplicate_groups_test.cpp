/*
 * Feeds hand-made candidates to group_duplicate_tracks and compares the groups with short text
 * summaries. A helper puts the candidates in path order, groups them, checks the list's totals and
 * renders each group as a line. The cases cover both kinds of group: files that share a key, and
 * tracks whose artist, title and length agree.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "zuno/store/duplicate_groups.hpp"

namespace zuno::store {
namespace {

DuplicateCandidate track(std::int64_t id, std::string path, std::optional<std::string> key,
                         std::string artist, std::string title, std::int64_t duration_ms) {
    // The initializer is positional and its order differs from the parameters: title comes before
    // artist here. Both are strings, so a swap would still compile.
    return DuplicateCandidate{id,
                              std::move(key),
                              std::move(path),
                              std::move(title),
                              std::move(artist),
                              std::nullopt,
                              duration_ms,
                              1000};
}

// "kind:total:ids of members" per group, in display order.
std::vector<std::string> summary(std::vector<DuplicateCandidate> candidates) {
    // Cases may list tracks in any order; the grouping gets them by path, with the id breaking
    // ties. The expected ids follow this order, as does the choice of the copy that stands for its
    // file among the tags.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.path != b.path ? a.path < b.path : a.id < b.id;
    });
    auto list = group_duplicate_tracks(candidates);
    std::vector<std::string> out;
    std::uint64_t extra = 0;
    for (const auto& group : list.rows) {
        std::string line = group.kind == DuplicateKind::SameFile ? "file:" : "tags:";
        // The total is written apart from the ids because a group can hold more tracks than it
        // lists: twelve copies give 12 here but ten ids.
        line += std::to_string(group.total) + ":";
        for (const auto& m : group.members)
            line += std::to_string(m.id) + ",";
        out.push_back(line);
        // One file of each group is not extra, so twelve copies add 11, counted from total and not
        // from the ten listed members.
        extra += group.total - 1;
    }
    EXPECT_EQ(list.total, list.rows.size());
    EXPECT_EQ(list.extra_files, extra);
    return out;
}

struct GroupCase {
    const char* reason;
    std::vector<DuplicateCandidate> candidates;
    std::vector<std::string> groups;
};

TEST(DuplicateGroups, FormsFileAndTagGroups) {
    std::vector<DuplicateCandidate> twelve;
    // Paths run from /m/b to /m/m, so path order is id order. All twelve share their tags too, yet
    // only a file group is expected, as one file counts once among the tags.
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(track(i, "/m/" + std::string(1, char('a' + i)), "k", "A", "S", 1));
    // Lengths are compared between neighbours, not with the first track: 100,000, 101,900 and
    // 103,800 ms are 1,900 apart at each step and form one group, though the ends lie 3,800 apart.
    // The step from 100,500 to 110,000 is 9,500 and starts a new group.
    const GroupCase cases[] = {
        {"nothing shared gives no group",
         {track(1, "/a", "k1", "A", "X", 1), track(2, "/b", "k2", "B", "Y", 1)},
         {}},
        {"three paths of one file",
         {track(3, "/c", "k", "A", "X", 1), track(1, "/a", "k", "B", "Y", 1),
          track(2, "/b", "k", "C", "Z", 1)},
         {"file:3:1,2,3,"}},
        {"twelve copies show ten members", twelve, {"file:12:1,2,3,4,5,6,7,8,9,10,"}},
        {"same tags within 1.5 s, spacing and case aside",
         {track(1, "/a", "k1", "The  Band", "Song", 200'000),
          track(2, "/b", "k2", "the band", "SONG", 201'500)},
         {"tags:2:1,2,"}},
        {"2,001 ms apart is another length",
         {track(1, "/a", "k1", "The Band", "Song", 200'000),
          track(2, "/b", "k2", "The Band", "Song", 202'001)},
         {}},
        {"steps within the tolerance chain into one group",
         {track(1, "/a", std::nullopt, "A", "S", 100'000),
          track(2, "/b", std::nullopt, "A", "S", 101'900),
          track(3, "/c", std::nullopt, "A", "S", 103'800)},
         {"tags:3:1,2,3,"}},
        {"a gap splits a pair into two groups",
         {track(1, "/a", std::nullopt, "A", "S", 100'000),
          track(2, "/b", std::nullopt, "A", "S", 100'500),
          track(3, "/c", std::nullopt, "A", "S", 110'000),
          track(4, "/d", std::nullopt, "A", "S", 110'100)},
         {"tags:2:1,2,", "tags:2:3,4,"}},
        {"the unknown artist and empty titles never group",
         {track(1, "/a", std::nullopt, "Unknown  ARTIST", "S", 1),
          track(2, "/b", std::nullopt, "unknown artist", "S", 1),
          track(3, "/c", std::nullopt, "A", " ", 1), track(4, "/d", std::nullopt, "A", "", 1)},
         {}},
        {"one file counts once among the tags; its first copy stands for it",
         {track(1, "/a", "k", "A", "S", 1), track(2, "/b", "k", "A", "S", 1),
          track(3, "/c", "k3", "A", "S", 1)},
         {"file:2:1,2,", "tags:2:1,3,"}},
        {"a copy passed over does not make its key seen for others",
         {track(1, "/a", "k", "", "S", 1), track(2, "/b", "k", "A", "S", 1),
          track(3, "/c", "k3", "A", "S", 1)},
         {"file:2:1,2,", "tags:2:2,3,"}},
        {"bigger groups first, then by the first member's path",
         {track(5, "/e", "k2", "X", "1", 1), track(6, "/f", "k2", "X", "2", 1),
          track(1, "/a", "k3", "Y", "1", 1), track(2, "/b", "k3", "Y", "2", 1),
          track(3, "/c", "k3", "Y", "3", 1), track(4, "/d", "k1", "Z", "1", 1),
          track(7, "/g", "k1", "Z", "2", 1)},
         {"file:3:1,2,3,", "file:2:4,7,", "file:2:5,6,"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary(c.candidates), c.groups) << c.reason;
}

}  // namespace
}  // namespace zuno::store
