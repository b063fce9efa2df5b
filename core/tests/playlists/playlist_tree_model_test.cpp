// Random sequences of folder creates, moves and deletes, pins and playlist moves on a small tree,
// each command through the headless host and the same step on a model of the tree kept in
// memory: after every step the answer's code and every stored parent, folder, position, pin and
// bin flag equal the model's. Refused steps change nothing in either.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "playlists/playlist_tree_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;
using Ids = std::vector<std::int64_t>;
using Parent = std::optional<std::int64_t>;

// Passed to a command as an id that matches no row. All seeds together make at most 12 × (6 + 30)
// = 432 folders, so ids counted up from 1 stay far below it.
constexpr std::int64_t kMissingId = 9'999;

// The tree as the commands are meant to leave it.
class TreeModel {
  public:
    std::map<std::int64_t, TreeFolder> folders;
    std::map<std::int64_t, TreePlaylist> playlists;

    // Checks run in a fixed order, limit, then parent, then depth, and the first that fails names
    // the code. A refusal returns before the map is written.
    std::string create(Parent parent, std::int64_t new_id) {
        if (folders.size() >= 200) {
            return "PLAYLIST_FOLDER_LIMIT_REACHED";
        }
        if (parent && !folders.contains(*parent)) {
            return "PLAYLIST_FOLDER_NOT_FOUND";
        }
        // A top-level folder has depth 1, so a parent at depth 3 is full: a new folder under a11
        // (a, a1, a11) would be the fourth level.
        if (parent && depth(*parent) >= 3) {
            return "PLAYLIST_FOLDER_TOO_DEEP";
        }
        // A new folder goes after its last sibling and gaps are kept: with a and b at 0 and c at
        // 4, the next top-level folder gets 5. Without siblings it gets 0.
        std::int64_t position = 0;
        for (const auto& [id, f] : folders) {
            if (f.parent == parent) {
                position = std::max(position, f.position + 1);
            }
        }
        folders[new_id] = {new_id, parent, position, false};
        return "";
    }

    // Refusals come before any write. A move to the top level skips the tree checks, because a
    // subtree that already fits in three levels fits there too.
    std::string move_folder(std::int64_t id, Parent parent, std::uint32_t index) {
        if (!folders.contains(id) || (parent && !folders.contains(*parent))) {
            return "PLAYLIST_FOLDER_NOT_FOUND";
        }
        if (parent) {
            std::uint64_t height = 0;
            bool inside = false;
            // One walk answers both questions: how many levels the moved subtree has, and whether
            // the new parent is in it. The folder itself counts as inside, so moving a folder
            // under itself is refused as well.
            walk_down(id, 1, height, inside, *parent);
            // Tested before the depth, so moving a under a11 answers INTO_ITSELF although 3 + 3
            // levels would be too deep as well.
            if (inside) {
                return "PLAYLIST_FOLDER_INTO_ITSELF";
            }
            // Levels above plus levels moved: a1 with a11 has height 2 and fits under b (1 + 2 =
            // 3), while a has height 3 and does not (1 + 3 = 4).
            if (depth(*parent) + height > 3) {
                return "PLAYLIST_FOLDER_TOO_DEEP";
            }
        }
        auto order = folder_order(parent);
        // Taking the folder out first keeps it from appearing twice when it stays under the same
        // parent, and makes the index count only the other siblings. An index past the end is
        // clamped to the end.
        std::erase(order, id);
        order.insert(order.begin() + std::min<std::size_t>(index, order.size()), id);
        folders[id].parent = parent;
        // The target level is renumbered from 0, which removes ties and gaps: moving c to index 0
        // among a 0, b 0, c 4 gives c 0, a 1, b 2. The level the folder left keeps its numbers.
        for (std::size_t i = 0; i < order.size(); ++i) {
            folders[order[i]].position = static_cast<std::int64_t>(i);
        }
        return "";
    }

    // Deleting a folder keeps its contents: child folders and playlists move up one level. Both
    // new orders are worked out before any parent changes, since the lookups depend on the old
    // parents.
    std::string remove(std::int64_t id) {
        if (!folders.contains(id)) {
            return "PLAYLIST_FOLDER_NOT_FOUND";
        }
        const Parent parent = folders[id].parent;
        Ids order;
        for (const auto sibling : folder_order(parent)) {
            if (sibling == id) {
                // The children take the deleted folder's place among its siblings: removing a from
                // a, b, c gives a1, b, c at 0, 1, 2.
                const auto children = folder_order(id);
                order.insert(order.end(), children.begin(), children.end());
            } else {
                order.push_back(sibling);
            }
        }
        // Playlists are appended after those of the parent rather than spliced in, and binned ones
        // are included and renumbered. Removing a from the planted tree gives p, q, s, r at 0 to
        // 3, with s still in the bin.
        auto lists = playlist_order(parent, false);
        const auto hoisted = playlist_order(id, false);
        lists.insert(lists.end(), hoisted.begin(), hoisted.end());
        for (auto& [other, f] : folders) {
            if (f.parent == id) {
                f.parent = parent;
            }
        }
        for (auto& [other, p] : playlists) {
            if (p.folder == id) {
                p.folder = parent;
            }
        }
        // The id is in neither order list, so the renumbering below, which uses operator[], cannot
        // bring the erased folder back.
        folders.erase(id);
        for (std::size_t i = 0; i < order.size(); ++i) {
            folders[order[i]].position = static_cast<std::int64_t>(i);
        }
        for (std::size_t i = 0; i < lists.size(); ++i) {
            playlists[lists[i]].position = static_cast<std::int64_t>(i);
        }
        return "";
    }

    std::string pin(std::int64_t id, bool pinned) {
        // A playlist in the bin answers like one that does not exist. Testing contains first
        // matters, as operator[] would insert an empty playlist for an unknown id.
        if (!playlists.contains(id) || playlists[id].deleted) {
            return "PLAYLIST_NOT_FOUND";
        }
        playlists[id].pinned = pinned;
        return "";
    }

    std::string move_playlist(std::int64_t id, Parent folder, std::uint32_t index) {
        const bool live = playlists.contains(id) && !playlists[id].deleted;
        // No folder means the top level, which is always a valid target. The folder is judged
        // before the playlist, so when both are missing the folder's code is the answer.
        const bool target = !folder || folders.contains(*folder);
        if (!target) {
            return "PLAYLIST_FOLDER_NOT_FOUND";
        }
        if (!live) {
            return "PLAYLIST_NOT_FOUND";
        }
        // Only live playlists are renumbered here, unlike in remove. Moving p to index 0 of a
        // gives p 0 and r 1, while the binned s keeps its 1 and now ties with r.
        auto order = playlist_order(folder, true);
        std::erase(order, id);
        order.insert(order.begin() + std::min<std::size_t>(index, order.size()), id);
        playlists[id].folder = folder;
        for (std::size_t i = 0; i < order.size(); ++i) {
            playlists[order[i]].position = static_cast<std::int64_t>(i);
        }
        return "";
    }

  private:
    // Counts the folder itself and its ancestors. The id must exist, since operator[] would add a
    // folder for an unknown one, and the loop ends only because moves into a folder's own subtree
    // are refused.
    std::uint64_t depth(std::int64_t id) {
        std::uint64_t d = 0;
        for (Parent at = id; at; at = folders[*at].parent) {
            ++d;
        }
        return d;
    }
    // Results gather in the two references, so the caller starts them at 0 and false. The walk
    // goes on after the parent is found, because the height needs the whole subtree.
    void walk_down(std::int64_t id, std::uint64_t level, std::uint64_t& height, bool& inside,
                   std::int64_t parent) {
        height = std::max(height, level);
        inside = inside || id == parent;
        for (const auto& [child, f] : folders) {
            if (f.parent == id) {
                walk_down(child, level + 1, height, inside, parent);
            }
        }
    }
    // An empty parent equals only another empty one, so std::nullopt selects the top-level
    // folders.
    Ids folder_order(Parent parent) {
        std::vector<std::pair<std::int64_t, std::int64_t>> keyed;
        for (const auto& [id, f] : folders) {
            if (f.parent == parent) {
                keyed.emplace_back(f.position, id);
            }
        }
        return sorted_ids(keyed);
    }
    Ids playlist_order(Parent folder, bool live_only) {
        std::vector<std::pair<std::int64_t, std::int64_t>> keyed;
        for (const auto& [id, p] : playlists) {
            if (p.folder == folder && !(live_only && p.deleted)) {
                keyed.emplace_back(p.position, id);
            }
        }
        return sorted_ids(keyed);
    }
    // Pairs compare by position first and then by id, so a and b, both at 0, come out with the
    // lower id first. Every order in the model rests on this tie-break.
    static Ids sorted_ids(std::vector<std::pair<std::int64_t, std::int64_t>> keyed) {
        std::ranges::sort(keyed);
        Ids ids;
        for (const auto& [position, id] : keyed) {
            ids.push_back(id);
        }
        return ids;
    }
};

class TreeModelRuns : public PlaylistTreeLibrary {
  protected:
    // A small tree with ties and gaps, a nested branch three deep and one playlist in the bin.
    void plant(TreeModel& model) {
        // Each planted row goes into the library and, under the id the library gave it, into the
        // model, so both sides start equal.
        const auto add_folder = [&](const char* name, Parent parent, std::int64_t position) {
            const auto id = folder(name, parent, position);
            model.folders[id] = {id, parent, position, false};
            return id;
        };
        const auto add_playlist = [&](const char* name, Parent in, std::int64_t position,
                                      bool deleted) {
            const auto id = playlist(name, in, position, deleted);
            model.playlists[id] = {id, in, position, false, deleted};
        };
        const auto a = add_folder("a", std::nullopt, 0);
        const auto b = add_folder("b", std::nullopt, 0);
        add_folder("c", std::nullopt, 4);
        const auto a1 = add_folder("a1", a, 2);
        add_folder("a11", a1, 0);
        add_folder("b1", b, 1);
        add_playlist("p", std::nullopt, 0, false);
        add_playlist("q", std::nullopt, 0, false);
        add_playlist("r", a, 3, false);
        add_playlist("s", a, 1, true);
        add_playlist("t", a1, 0, false);
        add_playlist("u", b, 5, false);
    }
};

// Each seed starts from a freshly planted tree and a new model. The generator depends on the seed
// alone, so a failing run can be repeated from the seed and step in its message, at least with the
// same standard library.
TEST_F(TreeModelRuns, RandomSequencesMatchTheModel) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        clear_tree();
        TreeModel model;
        plant(model);
        std::mt19937 random(seed);
        // Draws from 0 to n - 1. n must be at least 1, because 0 - 1 wraps around to the largest
        // size.
        const auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        const auto some_folder = [&]() -> std::int64_t {
            // The empty test comes first so that pick is never called with 0 once every folder is
            // deleted. Otherwise one draw in eight gives the missing id.
            if (model.folders.empty() || pick(8) == 0) {
                return kMissingId;
            }
            return std::next(model.folders.begin(), static_cast<long>(pick(model.folders.size())))
                ->first;
        };
        const auto some_parent = [&]() -> Parent {
            if (pick(3) == 0) {
                return std::nullopt;
            }
            return some_folder();
        };
        // The model never erases a playlist, so the map always holds the six planted ones. The
        // binned s can be drawn too, which exercises the refusal for deleted playlists.
        const auto some_playlist = [&]() -> std::int64_t {
            if (pick(10) == 0) {
                return kMissingId;
            }
            return std::next(model.playlists.begin(),
                             static_cast<long>(pick(model.playlists.size())))
                ->first;
        };
        for (int step = 0; step < 30; ++step) {
            std::string command;
            json args;
            std::string expected;
            const auto index = static_cast<std::uint32_t>(pick(5));
            switch (pick(5)) {
                case 0: {
                    // The expected code stays open here: the model needs the new folder's id,
                    // which is known only once the host has answered.
                    const auto parent = some_parent();
                    command = "playlist_folder_create";
                    args = {{"name", "n" + std::to_string(step)}};
                    if (parent) {
                        args["parentId"] = *parent;
                    }
                    break;
                }
                case 1: {
                    // Separate statements fix the order of the random draws; as arguments of one
                    // call they could be evaluated in either order and change the sequence.
                    const auto id = some_folder();
                    const auto parent = some_parent();
                    command = "playlist_folder_move";
                    args = {{"id", id}, {"index", index}};
                    if (parent) {
                        args["parentId"] = *parent;
                    }
                    expected = model.move_folder(id, parent, index);
                    break;
                }
                case 2: {
                    const auto id = some_folder();
                    command = "playlist_folder_delete";
                    args = {{"id", id}};
                    expected = model.remove(id);
                    break;
                }
                case 3: {
                    const auto id = some_playlist();
                    const bool pinned = pick(2) == 0;
                    command = "playlist_set_pinned";
                    args = {{"id", id}, {"pinned", pinned}};
                    expected = model.pin(id, pinned);
                    break;
                }
                default: {
                    const auto id = some_playlist();
                    const auto folder_id = some_parent();
                    command = "playlist_move";
                    args = {{"id", id}, {"index", index}};
                    if (folder_id) {
                        args["folderId"] = *folder_id;
                    }
                    expected = model.move_playlist(id, folder_id, index);
                    break;
                }
            }
            const auto context = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                                 ": " + command + " " + args.dump();
            if (command == "playlist_folder_create") {
                const Parent parent = args.contains("parentId")
                                          ? Parent(args["parentId"].get<std::int64_t>())
                                          : std::nullopt;
                auto outcome = host().invoke(command, args);
                if (outcome.resolved()) {
                    const auto made = json::parse(outcome.json);
                    allow_known_folder(made["id"]);
                    expected = model.create(parent, made["id"]);
                    EXPECT_EQ(expected, "") << context;
                } else {
                    // The id 0 is only a filler: the model is expected to refuse too and return
                    // before storing it. If it accepts, its empty code differs from the host's and
                    // the check below fails.
                    expected = model.create(parent, 0);
                    EXPECT_EQ(json::parse(outcome.json).value("code", ""), expected) << context;
                }
                // Runs after accepted and refused creates alike.
                expect_sound_tree(context);
            } else if (expected.empty()) {
                answer(command, args);
            } else {
                EXPECT_EQ(refused_code(command, args), expected) << context;
            }
            // The maps iterate by ascending id, so the stored rows must come in that order too for
            // the vectors to compare equal.
            std::vector<TreeFolder> folders;
            for (const auto& [id, f] : model.folders) {
                folders.push_back(f);
            }
            std::vector<TreePlaylist> playlists;
            for (const auto& [id, p] : model.playlists) {
                playlists.push_back(p);
            }
            // ASSERT ends the test at the first difference, since each later step would start from
            // two different trees.
            ASSERT_EQ(stored_folders(), folders) << context;
            ASSERT_EQ(stored_playlists(), playlists) << context;
        }
        changes();
    }
}

}  // namespace
}  // namespace zuno::core::playlists
