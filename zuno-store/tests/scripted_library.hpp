#pragma once
// A library for scripted runs of writes: tracks saved in ranges through the store's own save,
// statements run on the writer as the program's writes are, and ids drawn from a seeded
// generator. Each run says what its scanned tracks look like.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "library_fixture.hpp"
#include "store_test_support.hpp"
#include "zuno/store/forget_missing.hpp"
#include "zuno/store/save_tracks.hpp"

namespace zuno::store::testing {

class ScriptedLibrary : public LibraryDatabase {
  protected:
    // Track number `n` as a scan of `root` finds it; `suffix` marks the titles of a rescan.
    virtual ScannedTrack scanned(int n, int root, const std::string& suffix) const = 0;

    // Saves tracks `from` to `to` (not included), every sixth under root 2.
    void save_range(int from, int to, const std::string& suffix = "") {
        std::vector<ScannedTrack> batch;
        for (int n = from; n < to; ++n)
            batch.push_back(scanned(n, n % 6 == 0 ? 2 : 1, suffix));
        auto saved = save_tracks(store_, batch);
        ASSERT_TRUE(saved) << saved.error().message();
    }

    // Runs `sql` on the writer, as every write of the program does.
    void write(const std::string& sql) {
        auto lease = store_.writer->acquire();
        ASSERT_TRUE(lease);
        auto done = (*lease)->exec(sql);
        ASSERT_TRUE(done) << done.error().text();
    }

    // Marks `ids` missing, as a scan that no longer finds them does, then forgets them; `check`
    // runs after each of the two steps.
    void lose_then_forget(const std::vector<std::int64_t>& ids,
                          const std::function<void(const std::string&)>& check) {
        std::string list;
        for (const auto id : ids)
            list += (list.empty() ? "" : ",") + std::to_string(id);
        write("UPDATE tracks SET missing_since = 77 WHERE id IN (" + list + ")");
        check("missing songs");
        ASSERT_TRUE(forget_missing_tracks(store_, ids, 99));
        check("forgotten songs");
    }

    // `count` ids of `table`, drawn from `random` (one may come twice).
    std::vector<std::int64_t> some_ids(const std::string& table, std::mt19937_64& random,
                                       std::size_t count) {
        auto all = rows(db(), "SELECT id FROM " + table + " ORDER BY id");
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < count && !all.empty(); ++i)
            ids.push_back(std::stoll(all[random() % all.size()]));
        return ids;
    }
};

}  // namespace zuno::store::testing
