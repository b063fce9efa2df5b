// Every edit of a playlist is whole or nothing: for each of the three entry edits and the copy,
// each statement of its transaction in turn (the begin and the commit included) fails for real,
// and afterwards every stored playlist and entry is exactly as before, no event is sent, and the
// answer is the code of the failed statement's kind. With nothing failing, the edit lands.
#include <gtest/gtest.h>

#include <mutex>

#include "playlists/playlist_items_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;

constexpr std::string_view kManualCheck =
    "SELECT 1 FROM playlists WHERE id = ?1 AND deleted_at IS NULL AND kind = 'manual'";

// Fails the n-th statement from the transaction's BEGIN on (1: the BEGIN itself), never one
// after its COMMIT, and keeps the text of the one it failed.
class TransactionFault {
  public:
    explicit TransactionFault(int n) : n_(n) {}
    bool operator()(std::string_view sql) {
        const std::lock_guard lock(mutex_);
        if (sql.starts_with("BEGIN")) {
            started_ = true;
        }
        if (!started_ || ended_ || sql == "SELECT 1" || sql.starts_with("PRAGMA") ||
            sql.starts_with("--")) {
            return false;
        }
        if (sql == "COMMIT") {
            ended_ = true;
        }
        if (++seen_ != n_) {
            return false;
        }
        failed_ = std::string(sql);
        return true;
    }
    std::string failed() {
        const std::lock_guard lock(mutex_);
        return failed_;
    }

  private:
    std::mutex mutex_;
    int n_;
    int seen_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::string failed_;
};

class WholeEdits : public PlaylistItemsLibrary {};

TEST_F(WholeEdits, AFailureAtAnyStatementLeavesEverythingAsItWas) {
    const auto t = tracks(4);
    // Entries 1 and 1.0000005 leave a gap too small for one more: the add between them and the
    // move into it renumber first.
    const auto add_to = playlist("add");
    item(add_to, t[0], 1);
    item(add_to, t[1], 1.0000005);
    item(add_to, t[2], 3);
    const auto remove_from = playlist("remove");
    const auto removable = items(remove_from, {t[0], t[1], t[2]});
    const auto move_in = playlist("move");
    item(move_in, t[0], 1);
    item(move_in, t[1], 1.0000005);
    const auto last = item(move_in, t[2], 3);
    const auto source = smart_playlist(title_rules("t", false));
    items(source, {t[3], t[3], t[0]});

    const struct {
        const char* command;
        json args;
        std::vector<std::string_view> statements;  // the beginnings of the failed statements
    } cases[] = {
        {"playlist_add_tracks",
         {{"id", add_to}, {"trackIds", {t[3], t[3]}}, {"at", 1}, {"onDuplicate", "skip"}},
         {"BEGIN IMMEDIATE", kManualCheck, "SELECT j.value FROM json_each",
          "SELECT COUNT(*) FROM playlist_items", "SELECT position FROM playlist_items",
          "UPDATE playlist_items SET position = r.rn", "SELECT position FROM playlist_items",
          "INSERT INTO playlist_items", "UPDATE playlists SET updated_at", "COMMIT"}},
        {"playlist_remove_items",
         {{"id", remove_from}, {"itemIds", {removable[0], removable[2]}}},
         {"BEGIN IMMEDIATE", kManualCheck, "DELETE FROM playlist_items",
          "UPDATE playlists SET updated_at", "COMMIT"}},
        {"playlist_move_items",
         {{"id", move_in}, {"itemIds", {last}}, {"toIndex", 1}},
         {"BEGIN IMMEDIATE", kManualCheck, "SELECT id FROM playlist_items",
          "SELECT COUNT(*) FROM playlist_items", "SELECT position FROM playlist_items",
          "UPDATE playlist_items SET position = r.rn", "SELECT position FROM playlist_items",
          "UPDATE playlist_items SET position = ?2", "UPDATE playlists SET updated_at", "COMMIT"}},
        {"playlist_duplicate",
         {{"id", source}, {"name", "Copy"}},
         {"BEGIN IMMEDIATE", "SELECT COUNT(*) FROM playlists",
          "SELECT 1 FROM playlists WHERE id = ?1 AND kind = 'smart'",
          "SELECT COUNT(*) FROM playlists WHERE kind = 'smart'", "INSERT INTO playlists",
          "INSERT INTO playlist_items", "COMMIT"}},
    };
    for (const auto& c : cases) {
        const auto before = stored_state();
        changes();
        for (std::size_t n = 1; n <= c.statements.size(); ++n) {
            auto fault = std::make_shared<TransactionFault>(static_cast<int>(n));
            fail_statement([fault](std::string_view sql) { return (*fault)(sql); });
            const auto code = refused_code(c.command, c.args);
            fail_statement({});
            const auto failed = fault->failed();
            const auto& expected = c.statements[n - 1];
            EXPECT_TRUE(failed.starts_with(expected))
                << c.command << " statement " << n << " is " << failed;
            EXPECT_EQ(code, failed == kManualCheck ? "DB_PLAYLISTS_READ_FAILED"
                                                   : "DB_PLAYLISTS_WRITE_FAILED")
                << c.command << " at " << failed;
            EXPECT_EQ(stored_state(), before) << c.command << " at " << failed;
            EXPECT_EQ(changes(), 0u) << c.command << " at " << failed;
        }
        // One statement past the commit: nothing fails and the edit lands, with one event.
        auto fault = std::make_shared<TransactionFault>(static_cast<int>(c.statements.size()) + 1);
        fail_statement([fault](std::string_view sql) { return (*fault)(sql); });
        answer(c.command, c.args);
        fail_statement({});
        EXPECT_EQ(fault->failed(), "") << c.command << " has more statements than listed";
        EXPECT_NE(stored_state(), before) << c.command;
        EXPECT_EQ(changes(), 1u) << c.command;
    }
}

}  // namespace
}  // namespace zuno::core::playlists
