// Folders among the handed paths: the walk's bounds, order and links over real folders; the
// question's buttons and texts; each answer's action against the real library.db and queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "open/open_rig.hpp"
#include "zuno/core/app/open/dropped_folder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::app::open {
namespace {

namespace stdfs = std::filesystem;
using dialogs::DialogStep;
using dialogs::MessageAnswer;
using testing::open_log_lines;
using testing::OpenRig;
using testing::write_song;
using zuno::testing::ScopedRecordingSink;

// Strips the temporary folder, whose path differs from run to run, and keeps the order of the
// walk. The work is on the path text alone and does not touch the disk.
std::vector<std::string> relative_names(const FolderAudio& found, const stdfs::path& base) {
    std::vector<std::string> names;
    for (const auto& file : found.files) {
        names.push_back(file.lexically_relative(base).string());
    }
    return names;
}

// As plain strings "Album 2/x.mp3" would come before "Album/y.mp3", since a space sorts before a
// slash. Compared by component, "Album" is a prefix of "Album 2" and comes first. The image and
// the text file are left out.
TEST(CollectFolderAudio, SortsByComponentsAndBytes) {
    zuno::testing::TempFolder folder;
    const auto& root = folder.path();
    for (const char* name :
         {"b.mp3", "B2.mp3", "a.mp3", "Album 2/x.mp3", "Album/y.mp3", "cover.jpg", "notes.txt"}) {
        write_song(root / name);
    }
    const auto found = collect_folder_audio(root);
    EXPECT_FALSE(found.cut_short);
    EXPECT_EQ(relative_names(found, root), (std::vector<std::string>{"Album/y.mp3", "Album 2/x.mp3",
                                                                     "B2.mp3", "a.mp3", "b.mp3"}))
        << "upper case first, and Album before Album 2 because components are compared";
}

TEST(CollectFolderAudio, GoesFiveLevelsDownAndNeverFollowsALink) {
    zuno::testing::TempFolder folder;
    const auto& root = folder.path();
    write_song(root / "1/2/3/4/5/five.mp3");
    write_song(root / "1/2/3/4/5/6/six.mp3");
    // The link targets lie outside the walked folder, so a followed link would add a name to the
    // result.
    zuno::testing::TempFolder elsewhere;
    write_song(elsewhere.path() / "more.mp3");
    stdfs::create_directory_symlink(elsewhere.path(), root / "linked");
    stdfs::create_symlink(elsewhere.path() / "more.mp3", root / "link.mp3");
    const auto found = collect_folder_audio(root);
    EXPECT_EQ(relative_names(found, root), std::vector<std::string>{"1/2/3/4/5/five.mp3"})
        << "depth 5 found, depth 6 not; neither the folder link nor the file link followed";
    EXPECT_FALSE(found.cut_short) << "a folder too deep is skipped, not a cut";
}

// Covers the two limits, on audio files and on entries of any kind, and then the two cases that
// find nothing. Reaching a limit sets cut_short but keeps the files found so far.
TEST(CollectFolderAudio, StopsAtItsBoundsKeepingWhatItFound) {
    zuno::testing::TempFolder many_songs;
    for (int i = 0; i < 600; ++i) {
        write_song(many_songs.path() / ("s" + std::to_string(i) + ".mp3"));
    }
    auto found = collect_folder_audio(many_songs.path());
    EXPECT_TRUE(found.cut_short) << "600 audio files";
    EXPECT_EQ(found.files.size(), kMaxFolderWalkFiles);
    // The files kept are sorted even when the walk ended early.
    EXPECT_TRUE(std::is_sorted(found.files.begin(), found.files.end()));

    zuno::testing::TempFolder many_entries;
    write_song(many_entries.path() / "song.mp3");
    // The entries sit in a subfolder and have no audio extension, so the file limit is never
    // reached and only the entry limit can stop the walk.
    const auto filler = many_entries.path() / "filler";
    stdfs::create_directories(filler);
    for (int i = 0; i < 25'000; ++i) {
        std::ofstream(filler / std::to_string(i));
    }
    found = collect_folder_audio(many_entries.path());
    EXPECT_TRUE(found.cut_short) << "25,000 non-audio entries stop the walk at the 20,001st";
    // The order in which a folder is listed is not fixed, so the song may be met before the limit
    // or not at all.
    EXPECT_LE(found.files.size(), 1u);

    zuno::testing::TempFolder empty;
    found = collect_folder_audio(empty.path());
    EXPECT_TRUE(found.files.empty());
    EXPECT_FALSE(found.cut_short);
    found = collect_folder_audio(empty.path() / "gone");
    EXPECT_TRUE(found.files.empty()) << "a folder that cannot be listed gives nothing";
}

// The same answer can mean different things depending on the buttons shown. A yes without an add
// button becomes a cancel, so a folder can't be added when that was not offered.
TEST(DropFolderChoice, TurnsEveryAnswerIntoAChoice) {
    const struct {
        MessageAnswer answer;
        bool add_offered;
        DropFolderChoice choice;
        const char* reason;
    } rows[] = {
        {MessageAnswer::Yes, true, DropFolderChoice::Add, "yes is the add button"},
        {MessageAnswer::Yes, false, DropFolderChoice::Cancel, "yes without an add button"},
        {MessageAnswer::No, true, DropFolderChoice::Play, "no is play once beside add"},
        {MessageAnswer::No, false, DropFolderChoice::Play, "no without add"},
        {MessageAnswer::Ok, true, DropFolderChoice::Play, "ok"},
        {MessageAnswer::Ok, false, DropFolderChoice::Play, "ok is play once without add"},
        {MessageAnswer::Cancel, true, DropFolderChoice::Cancel, "cancel"},
        {MessageAnswer::Cancel, false, DropFolderChoice::Cancel, "cancel without add"},
        {MessageAnswer::Closed, true, DropFolderChoice::Cancel, "closed without an answer"},
        {MessageAnswer::Closed, false, DropFolderChoice::Cancel, "closed without add"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(drop_folder_choice(row.answer, row.add_offered), row.choice) << row.reason;
    }
}

TEST(DroppedFolder, AsksWithTheFolderAndOffersAddOnlyWhereItMayBeARoot) {
    OpenRig rig;
    const auto album = rig.folder("music/Album");
    // The home folder has to exist, because a path that is not there is skipped without a
    // question.
    stdfs::create_directories(rig.home());
    // One answer for each of the three folders dropped below, queued before the drop asks for
    // them.
    for (int i = 0; i < 3; ++i) {
        rig.hosted.dialogs->push(DialogStep::cancel());
    }
    rig.drop({album, "/", rig.home()});
    const auto asked = rig.messages();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Open a folder");
    EXPECT_EQ(asked[0].kind, dialogs::MessageKind::Information);
    EXPECT_EQ(asked[0].body,
              "Add this folder to your library, or just play it this once?\n\n" + album.string());
    EXPECT_EQ(asked[0].buttons, dialogs::MessageButtons::YesNoCancel);
    EXPECT_EQ(asked[0].captions,
              (std::vector<std::string>{"Add to library", "Play once", "Cancel"}));
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(asked[i].buttons, dialogs::MessageButtons::OkCancel)
            << "the root and the home folder are never offered as a library folder";
        EXPECT_EQ(asked[i].captions, (std::vector<std::string>{"Play once", "Cancel"}));
    }
    EXPECT_TRUE(rig.queued().empty()) << "cancelled: nothing plays";
}

TEST(DroppedFolder, ActsOnEachAnswer) {
    struct Row {
        const char* reason;
        DialogStep step;
        bool plays;
        bool added;
    } rows[] = {
        {"yes adds the folder as a root and plays nothing", DialogStep::yes(), false, true},
        {"no plays it once", DialogStep::no(), true, false},
        {"cancel does nothing", DialogStep::cancel(), false, false},
        {"a dialog closed without a choice does nothing", DialogStep::choose("/x"), false, false},
        {"an answer that never comes is a cancel", DialogStep::drop(), false, false},
    };
    for (auto& row : rows) {
        // A fresh rig for each row, so the queue and the table of roots start empty and the counts
        // below belong to this answer alone.
        OpenRig rig;
        const auto album = rig.folder("Album");
        // Written in reverse order, so that the first id landing on "1.mp3" shows the sorting at
        // work.
        write_song(album / "2.mp3");
        write_song(album / "1.mp3");
        rig.hosted.dialogs->push(row.step);
        rig.drop({album});
        EXPECT_EQ(!rig.queued().empty(), row.plays) << row.reason;
        const auto roots = rig.hosted.roots.sql().one("SELECT count(*) FROM library_roots");
        EXPECT_EQ(roots == "1", row.added) << row.reason;
        if (row.plays) {
            // Files opened from outside the library get negative ids counting down from -1, and
            // the lookup on the next line turns the id back into its path.
            EXPECT_EQ(rig.queued(), (std::vector<std::int64_t>{-1, -2}));
            EXPECT_EQ(find_opened_file(*rig.hosted.state->external_files, -1), album / "1.mp3")
                << "played in the walk's sorted order";
            EXPECT_EQ(rig.source()->label, "Album") << "the folder played once labels the source";
        }
        // The library change is announced only when a root was really added.
        if (row.added) {
            EXPECT_EQ(rig.hosted.library_changes(), 1u);
        }
    }
}

TEST(DroppedFolder, ReportsAFailedAddAndAWalkCutShort) {
    OpenRig rig;
    const auto music = rig.folder("music");
    const auto many = rig.folder("many");
    for (int i = 0; i < 600; ++i) {
        // Adding 1000 gives all the names four digits, from s1000 to s1599, so text order and
        // number order agree.
        write_song(many / ("s" + std::to_string(1000 + i) + ".mp3"));
    }
    // This yes makes "music" a library root, which the refused add further down depends on. The
    // sink is opened only afterwards, so it records just the later drops.
    rig.hosted.dialogs->push(DialogStep::yes());
    rig.drop({music});
    ScopedRecordingSink sink;
    // One answer is enough for two paths: the missing folder asks nothing, so the no goes to
    // "many".
    rig.hosted.dialogs->push(DialogStep::no());
    rig.drop({music / "inside", many});  // "inside" does not exist yet: skipped, no question
    (void)rig.folder("music/inside");
    rig.hosted.dialogs->push(DialogStep::yes());
    rig.drop({music / "inside"});
    const auto lines = open_log_lines(*sink);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "The dropped folder was cut short"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Could not add the dropped folder"), 1)
        << "a folder inside a root is refused as overlapping";
    // The refused add plays nothing and leaves the queue from the earlier drop in place.
    EXPECT_EQ(rig.queued().size(), kMaxFolderWalkFiles) << "500 of 600 are played";
}

TEST(DroppedFolder, AsksAboutThreeFoldersAtMostEvenWhenOneVanishes) {
    OpenRig rig;
    std::vector<stdfs::path> folders;
    for (int i = 0; i < 5; ++i) {
        folders.push_back(rig.folder("f" + std::to_string(i)));
    }
    // More answers are ready than should be used, so the count of three comes from the limit and
    // not from a lack of answers.
    for (int i = 0; i < 5; ++i) {
        rig.hosted.dialogs->push(DialogStep::cancel());
    }
    rig.drop(folders);
    EXPECT_EQ(rig.messages().size(), 3u) << "five folders, three questions";

    OpenRig second;
    const auto a = second.folder("a");
    const auto gone = second.folder("gone");
    const auto c = second.folder("c");
    const auto d = second.folder("d");
    // Holding the first dialog open gives the test a moment to remove a folder after the drop was
    // accepted but before its turn comes.
    second.hosted.dialogs->push(DialogStep::hold());
    handle_dropped_paths(second.app(), {a, gone, c, d});
    // The first question must be on the screen before the folder goes, or the removal could come
    // too early.
    ASSERT_TRUE(zuno::testing::eventually([&] { return second.hosted.dialogs->held() == 1; }));
    stdfs::remove(gone);
    ASSERT_TRUE(second.hosted.dialogs->answer_held_message(MessageAnswer::Cancel));
    ASSERT_TRUE(second.settled());
    const auto asked = second.messages();
    // The turns go to "a", "gone" and "c". The missing folder uses one without a question, so "d"
    // is never asked about.
    ASSERT_EQ(asked.size(), 2u) << "the vanished folder is skipped yet takes its turn";
    EXPECT_NE(asked[1].body.find(c.string()), std::string::npos);
}

TEST(DroppedFolder, AnEmptyFolderPlayedOnceStillLabels) {
    OpenRig rig;
    const auto empty = rig.folder("Empty Album");
    const auto song = rig.folder("loose") / "song.mp3";
    write_song(song);
    rig.hosted.dialogs->push(DialogStep::no());
    rig.drop({empty, song});
    // The empty folder adds nothing to the queue, so the single id is the loose song.
    EXPECT_EQ(rig.queued(), std::vector<std::int64_t>{-1});
    EXPECT_EQ(rig.source()->label, "Empty Album")
        << "the first folder played once is the label source, even without a file";
}

// The file is queued once for itself and once as part of the folder. Both places share one id, and
// the file is read a single time.
TEST(DroppedFolder, AFileDroppedWithItsFolderStandsTwice) {
    OpenRig rig;
    const auto album = rig.folder("Album");
    write_song(album / "1.mp3");
    rig.hosted.dialogs->push(DialogStep::no());
    rig.drop({album / "1.mp3", album});
    EXPECT_EQ(rig.queued(), (std::vector<std::int64_t>{-1, -1}));
    EXPECT_EQ(rig.reads.load(), 1);
}

}  // namespace
}  // namespace zuno::core::app::open
