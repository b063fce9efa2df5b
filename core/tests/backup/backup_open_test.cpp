// backup_open and backup_discard through the headless host with the scripted open dialog over a
// real library.db: the preview's counts against the library, the tokens and the pending slot,
// cancels and dropped answers, and the one backup dialog at a time shared with export_backup.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "backup/backup_open_rig.hpp"

namespace zuno::core::backup {
namespace {

using dialogs::DialogStep;
using fixtures::BackupOpenRig;
using nlohmann::json;
using store::backup::BackupDoc;
using store::backup::LikeKind;

// The pair of counts as the preview sends it: entries in the file, and those of them that this
// library has.
json wire_counts(int found, int matched) {
    return json{{"found", found}, {"matched", matched}};
}

// A call started on the router; `answered` says when its answer came.
struct StartedCall {
    // Atomic because the reply may come on another thread than the one that waits.
    std::atomic<bool> answered{false};
    std::string json;
};

// Returns without waiting, so a test can make other calls while this one is still open. The reply
// callback shares ownership of the record, which therefore stays valid even if the test has
// already left.
std::shared_ptr<StartedCall> start_call(BackupOpenRig& rig, std::string command, json args = {}) {
    auto call = std::make_shared<StartedCall>();
    // An omitted args is a null JSON value, and the router is given an empty object in its place.
    rig.host.router().invoke({std::move(command),
                              args.is_null() ? json::object() : std::move(args),
                              {},
                              [call](ipc::ReplyKind, std::string text) {
                                  // The text is stored before the flag is set. Whoever sees
                                  // answered as true can then read the whole text without a lock.
                                  call->json = std::move(text);
                                  call->answered = true;
                              }});
    return call;
}

// Keeps the host's main thread running while it waits. After 30 seconds without an answer it gives
// up, and the caller's ASSERT_TRUE fails.
bool wait_answer(BackupOpenRig& rig, const std::shared_ptr<StartedCall>& call) {
    return rig.host.main_thread().run_until([&] { return call->answered.load(); },
                                            std::chrono::seconds(30));
}

// The creation time is a parameter so that a test can tell which of two documents is pending.
BackupDoc small_doc(std::int64_t created_at = 1) {
    BackupDoc doc;
    doc.created_at_ms = created_at;
    doc.app_version = "0.1.6";
    doc.tracks.push_back({std::nullopt, "/m/t1.flac", "Song", "Ann", "First", 1});
    doc.likes.push_back({LikeKind::Track, 0, std::nullopt, std::nullopt, 1});
    return doc;
}

TEST(BackupOpenPreview, OneTrackLikedRatedAndInTwoPlaylistsCountsOnceAmongTracks) {
    BackupOpenRig rig;
    rig.library.add(zuno::testing::TrackSpec("Song", "Ann", "First"));
    BackupDoc doc;
    doc.created_at_ms = 1'700'000'000'123;
    // Longer than the preview shows: 40 characters come back as 29 and an ellipsis, 30 in all.
    doc.app_version = std::string(40, 'v');
    doc.tracks.push_back({std::nullopt, "/m/t1.flac", "Song", "Ann", "First", 1});
    doc.likes.push_back({LikeKind::Track, 0, std::nullopt, std::nullopt, 1});
    doc.ratings.push_back({0, 8, 1});
    // Each playlist holds the same track once, so the items count 2 while the tracks count stays
    // 1.
    for (const char* name : {"A", "B"}) {
        doc.playlists.push_back({name,
                                 std::nullopt,
                                 std::nullopt,
                                 false,
                                 false,
                                 std::nullopt,
                                 std::nullopt,
                                 1,
                                 1,
                                 {{0, 1}}});
    }
    // Of these three keys only the exact group name counts, giving settingsGroups 1. An empty
    // object is enough for a group to be counted.
    doc.settings["general"] = json::object();
    doc.settings["General"] = json::object();
    doc.settings["other"] = json::object();
    const auto outcome = rig.open(rig.write_backup("one.json", doc));
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const json expected = {
        {"token", 1},
        {"createdAtMs", 1'700'000'000'123},
        {"appVersion", std::string(29, 'v') + "\u2026"},
        {"tracks", wire_counts(1, 1)},
        {"likes", wire_counts(1, 1)},
        {"ratings", wire_counts(1, 1)},
        {"overrides", wire_counts(0, 0)},
        {"labelCount", 0},
        {"labelAssignments", wire_counts(0, 0)},
        {"folderCount", 0},
        {"playlistCount", 2},
        {"playlistItems", wire_counts(2, 2)},
        {"history", wire_counts(0, 0)},
        {"settingsGroups", 1},
        {"themes", 0},
    };
    // JSON objects compare without regard to the order of their members, so the order is checked
    // on the raw text below. A missing or additional member fails here.
    EXPECT_EQ(outcome.value(), expected);
    // The members in the table's order.
    EXPECT_TRUE(outcome.json.starts_with(R"({"token":1,"createdAtMs":)")) << outcome.json;
}

TEST(BackupOpenPreview, EverySectionCountsWhatItHoldsAndWhatThisLibraryHas) {
    BackupOpenRig rig;
    rig.library.add(zuno::testing::TrackSpec("Song", "Ann", "First"));
    rig.library.add(zuno::testing::TrackSpec("Other", "Ann", "First"));
    // The liked artist below is written in another case and with three spaces, and still has to
    // match this one.
    rig.library.artist("The Band");
    BackupDoc doc;
    doc.app_version = "1.0\r\u202e";
    doc.tracks = {
        {std::nullopt, "/m/t1.flac", "", "", "", 0},             // by path
        {std::nullopt, "/gone.flac", "Ghost", "Nobody", "", 1},  // nowhere
        {std::nullopt, "/m/t2.flac", "", "", "", 0},             // in the library, used by no entry
        {std::nullopt, "/M/T1.FLAC", "song", "ann", "first", 1},  // other case: by tags
    };
    doc.albums = {{"First", "Ann", std::nullopt}, {"Nope", "Ann", std::nullopt}};
    // Each kind has one entry that this library knows and one that it does not, which gives 6
    // found and 3 matched.
    doc.likes = {
        {LikeKind::Track, 0, std::nullopt, std::nullopt, 1},
        {LikeKind::Track, 1, std::nullopt, std::nullopt, 1},
        {LikeKind::Album, std::nullopt, 0, std::nullopt, 1},
        {LikeKind::Album, std::nullopt, 1, std::nullopt, 1},
        {LikeKind::Artist, std::nullopt, std::nullopt, "the   BAND", 1},
        {LikeKind::Artist, std::nullopt, std::nullopt, "Nobody", 1},
    };
    // Entries are counted, not tracks: the two ratings of track 0 both match and the one of track
    // 1 does not, so 3 found and 2 matched.
    doc.ratings = {{0, 8, 1}, {0, 9, 2}, {1, 2, 3}};
    // Points at track 3, whose path differs in case, so it matches through the tags.
    doc.overrides = {{3, "title", "New", "user", 1}};
    // Two lists of two entries make 4 assignments. Index 0 matches in each list and index 1 in
    // neither, so 2 match. The label without assignments still counts as a label.
    doc.labels = {{"\tword\n", "teal", 0, {0, 1}, {0, 1}}, {"Empty", "red", 1, {}, {}}};
    doc.folders = {{1, "Moods", std::nullopt, false}};
    // The items refer to tracks 0, 1 and 3. Track 1 is nowhere in the library, which leaves 2 of
    // 3.
    doc.playlists = {{"Mix",
                      "a\nb\r\nc",
                      1,
                      false,
                      false,
                      std::nullopt,
                      std::nullopt,
                      1,
                      1,
                      {{0, 1}, {1, 2}, {3, 3}}}};
    // The single play belongs to track 1, so it is found but not matched.
    doc.history = {{1, 1, 1, false, false, false, std::nullopt}};
    doc.themes = {json{{"id", "mine"}}};
    const auto outcome = rig.open(rig.write_backup("all.json", doc));
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const auto preview = outcome.value();
    // The carriage return and the direction override are cleaned out of the version before it is
    // shown.
    EXPECT_EQ(preview["appVersion"], "1.0");
    EXPECT_EQ(preview["tracks"], wire_counts(3, 2)) << "references 0, 1 and 3; 2 is used by nothing";
    EXPECT_EQ(preview["likes"], wire_counts(6, 3));
    EXPECT_EQ(preview["ratings"], wire_counts(3, 2));
    EXPECT_EQ(preview["overrides"], wire_counts(1, 1));
    EXPECT_EQ(preview["labelCount"], 2);
    EXPECT_EQ(preview["labelAssignments"], wire_counts(4, 2));
    EXPECT_EQ(preview["folderCount"], 1);
    EXPECT_EQ(preview["playlistCount"], 1);
    EXPECT_EQ(preview["playlistItems"], wire_counts(3, 2));
    EXPECT_EQ(preview["history"], wire_counts(1, 0));
    EXPECT_EQ(preview["settingsGroups"], 0);
    EXPECT_EQ(preview["themes"], 1);
    const auto kept = rig.pending_document();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->labels[0].name, "word");
    // Every line break character becomes a space of its own: the single newline gives one, the
    // carriage return with newline gives two. Runs of spaces are not folded.
    EXPECT_EQ(kept->playlists[0].description, "a b  c");
}

TEST(BackupOpenTokens, TwoOpensGiveTokensOneAndTwoAndTheSecondReplacesTheFirst) {
    BackupOpenRig rig;
    const auto first = rig.open(rig.write_backup("first.json", small_doc(10)));
    ASSERT_TRUE(first.resolved()) << first.json;
    EXPECT_EQ(first.value()["token"], 1);
    // Holding the first document lets its use count be read once the second open has replaced it.
    const auto first_doc = rig.pending_document();
    const auto second = rig.open(rig.write_backup("second.json", small_doc(20)));
    ASSERT_TRUE(second.resolved()) << second.json;
    EXPECT_EQ(second.value()["token"], 2);
    EXPECT_EQ(rig.pending_token(), 2u);
    EXPECT_EQ(rig.pending_document()->created_at_ms, 20);
    EXPECT_EQ(first_doc.use_count(), 1) << "the slot let the first document go";

    ASSERT_EQ(rig.dialogs->open_requests().size(), 2u);
    EXPECT_EQ(rig.dialogs->open_requests()[0],
              (dialogs::OpenDialogRequest{"Choose a data backup", {{"JSON", {"json"}}}}));
}

TEST(BackupOpenTokens, ACancelADroppedAnswerAndABadPathKeepThePendingBackup) {
    BackupOpenRig rig;
    ASSERT_TRUE(rig.open(rig.write_backup("first.json", small_doc())).resolved());
    // Dismissing the dialog and a dialog that never gives its answer look the same to the caller:
    // null and no error.
    for (const auto& step : {DialogStep::cancel(), DialogStep::drop()}) {
        rig.dialogs->push(step);
        const auto outcome = rig.call("backup_open");
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
        EXPECT_EQ(outcome.json, "null");
        EXPECT_EQ(rig.pending_token(), 1u);
        EXPECT_FALSE(rig.service->dialog_open.load());
    }
    // Here something was chosen but it has no usable path, so unlike a cancel this is an error.
    rig.dialogs->push(DialogStep::no_local_path());
    const auto outcome = rig.call("backup_open");
    ASSERT_FALSE(outcome.resolved());
    EXPECT_EQ(outcome.value()["code"], "DIALOG_PATH_ERROR");
    EXPECT_EQ(outcome.value()["message"], "Failed to process the selected file path");
    EXPECT_EQ(outcome.value()["severity"], "high");
    EXPECT_EQ(rig.pending_token(), 1u);
    // Only the first, successful open took a number. Cancels and the failed path leave the counter
    // at 2.
    EXPECT_EQ(rig.service->backup_token_counter.load(), 2u);
    EXPECT_FALSE(rig.service->dialog_open.load());
}

TEST(BackupOpenTokens, DiscardEmptiesTheSlotWhateverItHolds) {
    BackupOpenRig rig;
    // Discarding with an empty slot is not an error and gives the same answer as a real discard.
    EXPECT_EQ(rig.call("backup_discard").json, "null") << "nothing pending";
    ASSERT_TRUE(rig.open(rig.write_backup("first.json", small_doc())).resolved());
    const auto discarded = rig.call("backup_discard");
    ASSERT_TRUE(discarded.resolved());
    EXPECT_EQ(discarded.json, "null");
    EXPECT_EQ(rig.pending_token(), std::nullopt);
    const auto again = rig.open(rig.write_backup("again.json", small_doc()));
    // A token is not used again after a discard, so an old token cannot come to mean a newer
    // backup.
    EXPECT_EQ(again.value()["token"], 2) << "the counter is never reset";
}

TEST(BackupOpenTokens, TheTitleFollowsTheLanguage) {
    BackupOpenRig rig("pt-BR");
    // A cancel is enough, because only the request that reached the dialog is examined.
    rig.dialogs->push(DialogStep::cancel());
    ASSERT_TRUE(rig.call("backup_open").resolved());
    ASSERT_EQ(rig.dialogs->open_requests().size(), 1u);
    EXPECT_EQ(rig.dialogs->open_requests()[0].title, "Escolher um backup dos dados");
}

TEST(BackupOpenDialogs, OneBackupDialogAtATimeAcrossOpeningAndExporting) {
    BackupOpenRig rig;
    const auto good = rig.write_backup("good.json", small_doc());

    // An open holds its dialog: a second open and an export answer at once, without a dialog.
    rig.dialogs->push(DialogStep::hold());
    auto held = start_call(rig, "backup_open");
    // Waits until the dialog is really being held. Without this the next call could get to the
    // dialog first and the test would depend on timing.
    ASSERT_TRUE(library::testing::holds_within([&] { return rig.dialogs->held() == 1; }));
    // The refused call gives the same answer as a cancel: null for opening, false for exporting.
    // The request counts below show that neither reached a dialog.
    EXPECT_EQ(rig.call("backup_open").json, "null");
    EXPECT_EQ(rig.call("export_backup", json{{"includeHistory", true}}).json, "false");
    EXPECT_EQ(rig.dialogs->open_requests().size(), 1u);
    EXPECT_TRUE(rig.dialogs->save_requests().empty());
    // Answering the held dialog lets the first open finish normally. The calls turned away in
    // between have used up no token, so it gets 1.
    ASSERT_TRUE(rig.dialogs->answer_held(dialogs::DialogEntry{good, "file://" + good.string()}));
    ASSERT_TRUE(wait_answer(rig, held));
    EXPECT_EQ(json::parse(held->json)["token"], 1);
    // The flag has to be free again here, or the export below would be turned away at once.
    EXPECT_FALSE(rig.service->dialog_open.load());

    // An export holds its dialog: an open answers null at once.
    rig.dialogs->push(DialogStep::hold());
    auto exporting = start_call(rig, "export_backup", json{{"includeHistory", false}});
    ASSERT_TRUE(library::testing::holds_within([&] { return rig.dialogs->held() == 1; }));
    EXPECT_EQ(rig.call("backup_open").json, "null");
    EXPECT_EQ(rig.dialogs->open_requests().size(), 1u);
    // No entry means that the save dialog was dismissed, so the export answers false.
    ASSERT_TRUE(rig.dialogs->answer_held(std::nullopt));
    ASSERT_TRUE(wait_answer(rig, exporting));
    EXPECT_EQ(exporting->json, "false");
    // Neither the export nor the open turned away during it touched the backup already pending.
    EXPECT_EQ(rig.pending_token(), 1u);
    EXPECT_FALSE(rig.service->dialog_open.load());
}

}  // namespace
}  // namespace zuno::core::backup
