// cover_online_apply, cover_choose_file and cover_revert through the headless host, and the
// cover task under them: what each writes and emits, what it refuses, and the dialog turn and
// lookup permits they hold.
#include <gtest/gtest.h>

#include <atomic>

#include "cover_online/cover_online_rig.hpp"
#include "zuno/core/cover_online/cover_task.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::cover_online {
namespace {

using dialogs::DialogStep;

// Runs the three cover commands through the headless host and compares their answers, the rows
// they leave in the library, the cached pictures and the library:changed events. Answers come back
// as text: a quoted hash, null, or an error code with its message. File dialogs are scripted: a
// step is queued before the command runs, or held open so that the test can act in the meantime.
// The last test leaves the host out and calls the cover task directly on its own pool.
class CoverChoice : public CoverOnlineRig {
  protected:
    std::string apply(std::int64_t album, const std::string& image) {
        return outcome_of("cover_online_apply", {{"albumId", album}, {"imageId", image}});
    }
    // The step must be queued before the command runs, since the command takes it when it opens
    // its dialog.
    std::string choose(std::int64_t album, DialogStep step) {
        dialogs_->push(std::move(step));
        return outcome_of("cover_choose_file", {{"albumId", album}});
    }
    std::string choose_bytes(std::int64_t album, const std::string& name, std::string_view bytes) {
        return choose(album, DialogStep::choose(write_file(name, bytes)));
    }
    std::string revert(std::int64_t album) {
        return outcome_of("cover_revert", {{"albumId", album}});
    }
    // A call left running; its answer arrives on a pool thread.
    struct Pending {
        // The members are shared pointers because the reply callback keeps its own copy of Pending
        // and must write to the same values that the test reads.
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::string> text = std::make_shared<std::string>();
        std::shared_ptr<std::size_t> events_before = std::make_shared<std::size_t>(0);
        std::shared_ptr<std::size_t> choices_before = std::make_shared<std::size_t>(0);
    };
    Pending held_choose(std::int64_t album) {
        dialogs_->push(DialogStep::hold());
        Pending pending;
        // The callback sets done last. The other values are plain, so they may be read only after
        // done is seen as true; setting it earlier would let the test read a half-written answer.
        host().router().invoke({"cover_choose_file",
                                json{{"albumId", album}},
                                {},
                                [this, pending](ipc::ReplyKind, std::string text) {
                                    // What had happened when the answer reached the page.
                                    *pending.events_before = library_changed_events();
                                    *pending.choices_before = choices().size();
                                    *pending.text = std::move(text);
                                    *pending.done = true;
                                }});
        // The predicate also runs the main thread's pending work, without which the dialog would
        // not open. On return the dialog is open and the command is waiting for its answer.
        EXPECT_TRUE(zuno::testing::eventually(
            [&] {
                host().main_thread().run_pending();
                return dialogs_->held() == 1;
            },
            std::chrono::seconds(30)));
        return pending;
    }
    // Answers the dialog held open by held_choose() and keeps the main thread running until the
    // reply arrives, for at most 60 seconds.
    std::string finish(const Pending& pending, dialogs::DialogAnswer answer) {
        EXPECT_TRUE(dialogs_->answer_held(std::move(answer)));
        EXPECT_TRUE(host().main_thread().run_until([&] { return pending.done->load(); },
                                                   std::chrono::seconds(60)));
        return *pending.text;
    }
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }
    // Joins the rows as "hash|source;hash|source", sorted by hash, so the whole table can be
    // compared as one text.
    std::string covers_rows() {
        const auto found = rows("SELECT hash || '|' || source FROM covers ORDER BY hash");
        std::string out;
        for (const auto& row : found) {
            out += (out.empty() ? "" : ";") + row;
        }
        return out;
    }
};

TEST_F(CoverChoice, AnArchivePictureBecomesTheAlbumsCoverAndTheChangeIsAnnounced) {
    const auto album = album_with("Net", 2, kRelease);
    // Picture 12 is offered only at size 500, the size that apply asks for.
    route_image(12, "500", bytes_reply(pictures().jpeg_500));
    const std::string hash = apply(album, "0012");
    ASSERT_EQ(hash.size(), 38u) << hash;  // "<32 digits>.jpg" quoted
    // Cuts off the quotes: 32 digits and ".jpg" make 36 characters, and the quotes bring the
    // answer to 38.
    const std::string plain = hash.substr(1, 36);
    EXPECT_EQ(hits(image_path(12, "500")), 1u) << "0012 asks for picture 12";
    // album_cover() gives the hash and the accent colour joined by "|"; only the hash is compared
    // here.
    EXPECT_EQ(album_cover(album).substr(0, 36), plain);
    EXPECT_EQ(choices(), std::vector<std::string>{std::to_string(album) + "|" + plain + "|online"});
    EXPECT_EQ(covers_rows(), plain + "|online");
    EXPECT_EQ(library_changed_events(), 1u);
    // The cache entry is named by the 32 digits alone, without ".jpg".
    EXPECT_TRUE(stdfs::exists(state_->folders->covers / plain.substr(0, 32)));

    // Applying the same picture again must give the same hash, as the name comes from the content.
    EXPECT_EQ(apply(album, "12"), hash);
    EXPECT_EQ(hits(image_path(12, "500")), 2u) << "the 500-pixel picture is never cached";
    EXPECT_TRUE(rows("SELECT key FROM online_cache").empty());
}

TEST_F(CoverChoice, TheImageIdMustBeOneToEighteenDigitsAndNotZero) {
    const auto album = album_with("Ids", 1, kRelease);
    // Signs, spaces, an empty text, a trailing letter and a digit outside ASCII are all refused.
    // So are zeros and the 19-digit number; 18 digits fit a signed 64-bit integer whatever they
    // are.
    for (const std::string bad :
         {"0", "00", "+5", "-5", " 5", "5 ", "", "1234567890123456789", "5a", "٥"}) {
        EXPECT_EQ(apply(album, bad), "IPC_INVALID_ARGUMENT: Invalid argument: image_id")
            << "'" << bad << "'";
    }
    route_image(123456789012345678, "500", text_reply("gone", 404));
    // The null comes from the routed 404, which shows that the id passed the check and was sent.
    EXPECT_EQ(apply(album, "123456789012345678"), "null") << "eighteen digits are asked";
    EXPECT_EQ(hits(image_path(123456789012345678, "500")), 1u);
    EXPECT_EQ(apply(0, "5"), "IPC_INVALID_ARGUMENT: Invalid argument: album_id");
}

TEST_F(CoverChoice, ApplyAnswersNullForNoReleaseOrAMissingPictureAndWritesNothing) {
    // The three albums differ only in their release: a well-formed one, none, and a text that is
    // no release id.
    const auto with = album_with("With", 1, kRelease);
    const auto bare = album_with("Bare", 1, "");
    const auto odd = album_with("Odd", 1, "not-a-release");
    route_image(5, "500", text_reply("gone", 404));
    std::vector<online::LookupPermit> held;
    // Takes all four permits, so a command that needs one must be refused until held is cleared.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::move(*online::acquire_lookup_permit(context())));
    }
    // Run while no permit is free, so the null shows that the missing release is noticed before a
    // permit is asked for.
    EXPECT_EQ(apply(bare, "5"), "null") << "no release needs no permit";
    EXPECT_EQ(apply(with, "5"), "ONLINE_RATE_LIMITED: Too many online lookups at once");
    held.clear();
    // Picture 5 is routed under kRelease; the single hit checked below belongs to the next call.
    EXPECT_EQ(apply(odd, "5"), "null") << "a release without the shape asks nothing";
    EXPECT_EQ(apply(with, "5"), "null") << "the archive no longer has it";
    EXPECT_EQ(hits(image_path(5, "500")), 1u);
    route_image(6, "500", bytes_reply(pictures().gif));
    // The first 24 characters are the code and its colon; the rest of the message is left open.
    EXPECT_EQ(apply(with, "6").substr(0, 24), "ONLINE_RESPONSE_INVALID:");
    EXPECT_EQ(apply(999, "5"), "DB_COVERS_READ_FAILED: Unknown album");
    EXPECT_TRUE(choices().empty());
    EXPECT_TRUE(rows("SELECT hash FROM covers").empty());
    EXPECT_EQ(library_changed_events(), 0u);
    // Takes all four again after the null, refused and failed calls. If one of them had kept its
    // permit, the fourth attempt here would fail.
    std::vector<online::LookupPermit> again;
    for (int i = 0; i < 4; ++i) {
        auto permit = online::acquire_lookup_permit(context());
        ASSERT_TRUE(permit.has_value()) << "every permit was given back";
        again.push_back(std::move(*permit));
    }
    again.clear();

    set_online(true, false, false);
    // This album answered null above while online features were on, so the switch is checked
    // before the release.
    EXPECT_EQ(apply(bare, "5"), "ONLINE_DISABLED: online features are switched off");
    set_online(true, true, true);
    EXPECT_EQ(apply(with, "5"), "ONLINE_DISABLED: online features are switched off");
}

TEST_F(CoverChoice, AChosenFileIsReadOnlyDecodedByContentAndRecordedAsTheUsers) {
    const auto album = album_with("Mine", 1, "");
    const auto path = write_file("cover.webp", pictures().png);  // the name says WebP
    // Content and write time are both noted, so a rewrite of the user's file with identical bytes
    // would show too.
    const auto before = stdfs::last_write_time(path);
    const std::string hash = choose(album, DialogStep::choose(path));
    ASSERT_EQ(hash.size(), 38u) << hash;
    const std::string plain = hash.substr(1, 36);
    ASSERT_EQ(dialogs_->open_requests().size(), 1u);
    // The whole request is compared, with the title, the label and the list of extensions, since
    // the user sees these in the dialog.
    EXPECT_EQ(dialogs_->open_requests()[0],
              (dialogs::OpenDialogRequest{
                  "Choose a cover image",
                  {{"Images (*.png;*.jpg;*.jpeg;*.webp)", {"jpg", "jpeg", "png", "webp"}}}}));
    EXPECT_EQ(covers::testing::read_bytes(path), pictures().png) << "the file is only read";
    EXPECT_EQ(stdfs::last_write_time(path), before);
    EXPECT_EQ(choices(), std::vector<std::string>{std::to_string(album) + "|" + plain + "|user"});
    EXPECT_EQ(album_cover(album).substr(0, 36), plain);
    EXPECT_EQ(library_changed_events(), 1u);

    // The same picture for a second album: one cover, two choices.
    const auto second = album_with("Also", 1, "");
    // The hash depends on the content, so the second album shares the first one's row in covers
    // and its cached picture and adds only a choice.
    EXPECT_EQ(choose(second, DialogStep::choose(path)), hash);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM covers"), std::vector<std::string>{"1"});
    EXPECT_EQ(choices().size(), 2u);
    EXPECT_EQ(cached_covers().size(), 1u);

    // A picture the scan stored as embedded keeps that source; the choice is the user's.
    const auto third = album_with("Third", 1, "");
    // The expected answer is built from the hash of the file's bytes, so the covers row can be
    // inserted before the command runs.
    const std::string jpeg_hash =
        std::string(quoted(covers::cover_content_hash(pictures().jpeg) + ".jpg"));
    sql().exec("INSERT INTO covers (hash, source, width, height, created_at) VALUES (" +
               quote(jpeg_hash.substr(1, 36)) + ", 'embedded', 1, 1, 5)");
    EXPECT_EQ(choose_bytes(third, "scan.jpg", pictures().jpeg), jpeg_hash);
    // The existing row keeps its source and its created_at of 5, while the width goes from the
    // inserted 1 to the real 64.
    EXPECT_EQ(rows("SELECT source || '|' || width || '|' || created_at FROM covers WHERE hash = " +
                   quote(jpeg_hash.substr(1, 36))),
              std::vector<std::string>{"embedded|64|5"});
    EXPECT_EQ(choices().back(), std::to_string(third) + "|" + jpeg_hash.substr(1, 36) + "|user");
}

TEST_F(CoverChoice, AFileThatCannotBeReadOrDecodedIsRefusedWithItsOwnMessage) {
    const auto album = album_with("Refused", 1, "");
    // Two messages separate the stages: the first is for a file that is not read at all, the
    // second for bytes that were read but are no accepted picture.
    const std::string unreadable = "ERROR_DECODE_COVER_IMAGE: The picture could not be read";
    const std::string undecodable = "ERROR_DECODE_COVER_IMAGE: Could not decode cover image";
    const auto folder = work_files_ / "a-folder.png";
    stdfs::create_directories(folder);
    const auto link = work_files_ / "link.png";
    // The target is a good PNG, so the refusal can only come from the link itself.
    stdfs::create_symlink(write_file("target.png", pictures().png), link);
    const struct {
        // Each case is a function, so its dialog step is queued only when the loop reaches it. The
        // size limit is 20 * 1024 * 1024 = 20971520 bytes, tried at the limit and one byte above.
        std::function<std::string()> run;
        std::string expected;
        const char* reason;
    } cases[] = {
        {[&] { return choose_bytes(album, "max.bin", std::string(20'971'520, 'a')); }, undecodable,
         "exactly 20 MiB is read, then refused by the decoder"},
        {[&] { return choose_bytes(album, "over.jpg", std::string(20'971'521, 'a')); }, unreadable,
         "one byte over 20 MiB"},
        {[&] { return choose(album, DialogStep::choose(folder)); }, unreadable, "a folder"},
        {[&] { return choose(album, DialogStep::choose(link)); }, unreadable, "a symbolic link"},
        {[&] { return choose(album, DialogStep::choose(work_files_ / "missing.png")); }, unreadable,
         "a missing file"},
        {[&] { return choose_bytes(album, "notes.png", "just some words\n"); }, undecodable,
         "a text file named .png fails in the decoder"},
        {[&] { return choose_bytes(album, "anim.gif", pictures().gif); }, undecodable, "a GIF"},
        {[&] { return choose(album, DialogStep::no_local_path()); },
         "DIALOG_PATH_ERROR: Failed to process the selected file path", "not a local file"},
        {[&] { return choose(album, DialogStep::cancel()); }, "null", "cancelled"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.reason;
    }
    EXPECT_TRUE(choices().empty());
    EXPECT_EQ(library_changed_events(), 0u);
    // No dialog step is queued for this call, because the album id is refused before a dialog is
    // needed.
    EXPECT_EQ(outcome_of("cover_choose_file", {{"albumId", -1}}),
              "IPC_INVALID_ARGUMENT: Invalid argument: album_id");
}

TEST_F(CoverChoice, TheDialogTurnIsHeldToTheEndAndTheEventPrecedesTheAnswer) {
    const auto album = album_with("Turn", 1, "");
    const auto path = write_file("turn.png", pictures().png);
    // The command now waits inside its dialog and holds the dialog turn.
    auto first = held_choose(album);
    // A second call during that time answers null, just like a cancelled dialog, and the number of
    // open requests stays at 1.
    EXPECT_EQ(outcome_of("cover_choose_file", {{"albumId", album}}), "null")
        << "a second dialog is not opened";
    EXPECT_EQ(dialogs_->open_requests().size(), 1u);
    const std::string hash = finish(first, dialogs::DialogEntry{path, "file://" + path.string()});
    ASSERT_EQ(hash.size(), 38u) << hash;
    // Both counts were taken inside the reply callback, so they show what had happened before the
    // answer and not what followed while the test was waiting.
    EXPECT_EQ(*first.events_before, 1u) << "library:changed reached the page before the answer";
    EXPECT_EQ(*first.choices_before, 1u) << "after the commit";

    // Once it has finished, the next call opens its dialog.
    EXPECT_EQ(choose(album, DialogStep::cancel()), "null");
    EXPECT_EQ(dialogs_->open_requests().size(), 2u);

    // An album deleted while its dialog is open: nothing is chosen; the picture is cached.
    const auto doomed = album_with("Doomed", 0, "");
    auto pending = held_choose(doomed);
    // Deleted while the command waits for the file, so the album existed when the call began but
    // is gone when the choice would be written.
    sql().exec("DELETE FROM albums WHERE id = " + std::to_string(doomed));
    const auto other = write_file("other.webp", pictures().webp);
    EXPECT_EQ(finish(pending, dialogs::DialogEntry{other, "file://" + other.string()}), "null");
    // The choice and the event counted here are those of the first album. The second picture is in
    // the cache because it is stored before the missing album is noticed.
    EXPECT_EQ(choices().size(), 1u);
    EXPECT_EQ(cached_covers().size(), 2u);
    EXPECT_EQ(library_changed_events(), 1u);
}

TEST_F(CoverChoice, RevertRecountsTheTracksCoverAndAlwaysAnnouncesIt) {
    sql().exec(
        "INSERT INTO covers (hash, source, width, height, accent, created_at) VALUES "
        "('a.jpg', 'embedded', 1, 1, '#aa0000', 1), ('b.jpg', 'embedded', 1, 1, "
        "'#0000bb', 1)");
    const auto album = library().album("Tie", "Artist");
    // B's lowest track id is smaller than A's: three each, B wins.
    add_track(album, "", "b.jpg");
    for (int i = 0; i < 3; ++i) {
        add_track(album, "", "a.jpg");
    }
    add_track(album, "", "b.jpg");
    add_track(album, "", "b.jpg");
    add_track(album, "", "");
    const auto path = write_file("mine.png", pictures().png);
    const std::string chosen = choose(album, DialogStep::choose(path));
    ASSERT_EQ(chosen.size(), 38u);
    // Choosing the file sent an event of its own; it is cleared so that the counts below belong to
    // revert alone.
    host().clear_events();

    EXPECT_EQ(revert(album), "\"b.jpg\"");
    // The accent colour comes back together with the hash, so the album does not keep the colour
    // of the chosen picture.
    EXPECT_EQ(album_cover(album), "b.jpg|#0000bb");
    EXPECT_TRUE(choices().empty());
    EXPECT_EQ(cached_covers().size(), 1u) << "the chosen picture stays in the cache";
    EXPECT_EQ(library_changed_events(), 1u);

    const auto bare = album_with("Bare", 2, "");
    // Gives the album a cover that none of its tracks has, so revert must set both the hash and
    // the accent to NULL.
    sql().exec("UPDATE albums SET cover_hash = 'a.jpg', accent_color = '#aa0000' WHERE id = " +
               std::to_string(bare));
    EXPECT_EQ(revert(bare), "null");
    EXPECT_EQ(album_cover(bare), "NULL|NULL");
    EXPECT_EQ(revert(999), "null") << "an id of no album still runs and emits";
    // One event for each of the three reverts so far, including the one for an album that does not
    // exist.
    EXPECT_EQ(library_changed_events(), 3u);
    EXPECT_EQ(revert(0), "IPC_INVALID_ARGUMENT: Invalid argument: album_id");
}

TEST(CoverTask, SameBytesGiveTheSameCoverNoPictureIsTheStoresErrorAndAStoppedPoolTheTasks) {
    zuno::testing::TempFolder work{"zuno-cover-task"};
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->local = work.path() / "local";
    folders->covers = folders->local / "covers";
    // Declared before the task, which keeps a plain pointer to it.
    runtime::BlockingPool pool;
    const CoverTask task{&pool, std::make_shared<covers::Covers>(folders)};
    covers::testing::PictureMaker maker;
    const std::string jpeg = maker.make("t.jpg", "testsrc2=s=32x32");

    // The pool and the cover store are used without a host or a database, so the results come from
    // the task alone.
    auto first = run_cover_task(task, jpeg, CoverSource::Online);
    auto second = run_cover_task(task, jpeg, CoverSource::Online);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->hash, covers::cover_content_hash(jpeg) + ".jpg");
    EXPECT_EQ(first->source, CoverSource::Online);

    auto words = run_cover_task(task, "no picture at all", CoverSource::User);
    ASSERT_FALSE(words);
    // The store's own message is passed on, which keeps a bad picture distinct from a task that
    // did not run.
    EXPECT_EQ(words.error().message(), "Could not decode cover image");

    // After the shutdown the pool takes no more work. The same good JPEG must now give an error of
    // the task itself, rather than wait for a result that would not come.
    ASSERT_TRUE(pool.shutdown(std::chrono::seconds(5)));
    auto dropped = run_cover_task(task, jpeg, CoverSource::Online);
    ASSERT_FALSE(dropped);
    EXPECT_EQ(dropped.error().code(), "ERROR_DECODE_COVER_IMAGE");
    EXPECT_EQ(dropped.error().message(), "The cover task failed");
    EXPECT_EQ(dropped.error().severity(), domain::Severity::Warning);
}

}  // namespace
}  // namespace zuno::core::cover_online
