// backup_open on hostile and unusual files through the scripted open dialog: each refusal with
// its code, message and reason, and after every open, refused or not, library.db byte for byte
// as it was, nothing new in the configuration folder, the settings rows unchanged, the dialog
// flag free, and after a refusal the pending backup and the token counter as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "backup/backup_open_rig.hpp"
#include "zuno/core/backup/backup_open.hpp"

namespace zuno::core::backup {
namespace {

using fixtures::BackupOpenRig;
using nlohmann::json;
namespace stdfs = std::filesystem;

// The smallest useful document: one track and one rating that points at it by its index 0. It
// serves as the good file, and half its text serves as the truncated one.
store::backup::BackupDoc one_track_doc() {
    store::backup::BackupDoc doc;
    doc.created_at_ms = 1'700'000'000'000;
    doc.app_version = "0.1.6";
    doc.tracks.push_back({std::nullopt, "/m/t1.flac", "Song", "Ann", "First", 1});
    doc.ratings.push_back({0, 8, 5});
    return doc;
}

// A depth of 3 gives [[[]]]. The depth must not be negative, since the cast would turn it into a
// huge length.
std::string nested_arrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

class OpenBackupFiles : public ::testing::Test {
  protected:
    // Each test has a new rig, so this open takes token 1 and leaves the counter at 2. EXPECT is
    // used because ASSERT cannot stand in a constructor.
    OpenBackupFiles() {
        // A backup is pending under token 1 before every refusal, so that each can show it kept.
        const auto first = rig.open(rig.write_backup("first.json", one_track_doc()));
        EXPECT_TRUE(first.resolved()) << first.json;
    }

    BackupOpenRig rig;
};

TEST_F(OpenBackupFiles, HostileFilesAreRefusedAndLeaveEverythingAsItWas) {
    const auto good = rig.write_backup("good.json", one_track_doc());
    const auto link = rig.picked / "link.json";
    // The target is a valid backup, so the link itself is the only possible cause of the refusal.
    stdfs::create_symlink(good, link);
    const auto folder = rig.picked / "folder.json";
    stdfs::create_directories(folder);
    const auto fifo = rig.picked / "fifo.json";
    // Nothing ever writes to this FIFO. A plain blocking open for reading would wait for a writer,
    // so the case also shows that opening a backup does not hang on one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = rig.picked / "huge.json";
    // resize_file needs an existing file, so an empty one is created first. The new size is 256 *
    // 1024 * 1024 + 1 bytes.
    std::ofstream(huge).close();
    stdfs::resize_file(huge, 268'435'457);  // sparse: nothing of it is on the disk

    const auto text = store::backup::write_backup_json(one_track_doc());
    store::backup::BackupDoc too_many;
    // The labels are left blank. The refusal must speak of the list's length, not of what is in
    // the entries.
    too_many.labels.resize(5'001);
    store::backup::BackupDoc dangling;
    // The document has no tracks at all, so index 3 points past the end of the list.
    dangling.ratings.push_back({3, 8, 5});

    struct Case {
        const char* why;
        stdfs::path path;
        std::string message;
        std::string reason;  // the start of the context's reason; empty: no context
    };
    // The first five files are refused before their content matters and carry no reason. The
    // others are read, share one message and differ in the reason. In the newer version's file
    // tracks and likes are malformed too, yet the reason names the version, so the version is
    // judged before the rest.
    const Case cases[] = {
        {"one byte over 256 MiB", huge, "The backup file is larger than Zuno reads", ""},
        {"a symbolic link to a good backup", link, "Could not open the backup file", ""},
        {"a folder", folder, "Could not open the backup file", ""},
        {"a FIFO", fifo, "Could not open the backup file", ""},
        {"a missing file", rig.picked / "missing.json", "Could not open the backup file", ""},
        {"an empty file", rig.write_file("empty.json", ""), "The file is not a readable backup",
         "not valid JSON: "},
        {"a truncated backup", rig.write_file("cut.json", text.substr(0, text.size() / 2)),
         "The file is not a readable backup", "not valid JSON: "},
        {"a foreign JSON document", rig.write_file("foreign.json", R"({"hello":"world"})"),
         "The file is not a readable backup", "not an zuno-data document"},
        {"another format in other case",
         rig.write_file("case.json", R"({"format":"Zuno-data","version":1,"createdAtMs":0})"),
         "The file is not a readable backup", "not an zuno-data document"},
        {"a newer version with a broken rest",
         rig.write_file("newer.json",
                        R"({"format":"zuno-data","version":2,"tracks":"none","likes":[7]})"),
         "The file is not a readable backup", "written by a newer Zuno (format version 2)"},
        {"a list over its cap",
         rig.write_file("long.json", store::backup::write_backup_json(too_many)),
         "The file is not a readable backup", "a list is longer than Zuno reads"},
        {"a dangling reference",
         rig.write_file("dangling.json", store::backup::write_backup_json(dangling)),
         "The file is not a readable backup",
         "an entry points at a rated track that does not exist"},
        {"deep nesting",
         rig.write_file(
             "deep.json",
             R"({"format":"zuno-data","version":1,"createdAtMs":0,"settings":{"general":)" +
                 nested_arrays(200) + "}}"),
         "The file is not a readable backup", "not valid JSON: "},
        {"a key given twice",
         rig.write_file("twice.json",
                        R"({"format":"zuno-data","version":1,"createdAtMs":0,"createdAtMs":1})"),
         "The file is not a readable backup", "not an zuno-data document"},
    };
    // Taken once, after all the files are written, and compared after every case. The files lie in
    // the picked folder, outside what is compared.
    const auto before = rig.left_alone();
    // Without a pending backup the later comparisons could not show that a refusal keeps it.
    ASSERT_EQ(before.pending_token, 1u);
    for (const auto& c : cases) {
        const auto outcome = rig.open(c.path);
        ASSERT_TRUE(outcome.answered) << c.why;
        ASSERT_FALSE(outcome.resolved()) << c.why << ": " << outcome.json;
        const auto error = outcome.value();
        EXPECT_EQ(error["code"], "BACKUP_FILE_INVALID") << c.why;
        EXPECT_EQ(error["message"], c.message) << c.why;
        EXPECT_EQ(error["severity"], "warning") << c.why;
        if (c.reason.empty()) {
            // A context that is absent and one that is null are both accepted.
            EXPECT_FALSE(error.contains("context") && !error["context"].is_null())
                << c.why << ": " << outcome.json;
        } else {
            const auto reason = error["context"]["reason"].get<std::string>();
            // Only the start is compared, because the JSON reader's own message and position
            // follow the prefix.
            EXPECT_TRUE(reason.starts_with(c.reason)) << c.why << ": " << reason;
        }
        // Includes the token counter: a refused file uses up no number, so it stays at 2.
        EXPECT_EQ(rig.left_alone(), before) << c.why;
        // A flag left set would make the next backup_open answer null without showing a dialog.
        EXPECT_FALSE(rig.service->dialog_open.load()) << c.why;
    }
}

TEST_F(OpenBackupFiles, AnEmptyFileNamesTheReadersMessageWithItsPosition) {
    const auto outcome = rig.open(rig.write_file("empty.json", ""));
    const auto reason = outcome.value()["context"]["reason"].get<std::string>();
    EXPECT_TRUE(reason.starts_with("not valid JSON: EOF while parsing a value")) << reason;
    EXPECT_NE(reason.find("line 1"), std::string::npos) << reason;
}

TEST_F(OpenBackupFiles, AFailingReadIsReportedWithItsErrorAndKeepsThePendingBackup) {
    const auto good = rig.write_backup("good.json", one_track_doc());
    const auto before = rig.left_alone();
    // Stands in for the step that reads the bytes. The file is a good one and opens normally, so
    // the failure falls between opening and parsing, which a file on disk cannot easily bring
    // about.
    const BackupBytesRead failing = [](fs::OpenFile, const stdfs::path& path, std::uint64_t) {
        return fs::FsResult<std::string>(std::unexpected(
            fs::FileSafetyError::io(path, std::make_error_code(std::errc::io_error))));
    };
    // Called directly and not through the dialog, because the reader is passed in here.
    auto opened = open_backup_file(*rig.service, good, failing);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code(), "BACKUP_FILE_INVALID");
    // The message says read, where a file that cannot be opened says open.
    EXPECT_EQ(opened.error().message(), "Could not read the backup file");
    // Fatal, since the next check needs a source to take its text from.
    ASSERT_NE(opened.error().source(), nullptr);
    EXPECT_NE(opened.error().source_chain_text().find("Input/output error"), std::string::npos)
        << opened.error().source_chain_text();
    EXPECT_EQ(rig.left_alone(), before);
}

// The limit is inclusive: this size is read, and one byte more is refused in the test of hostile
// files. JSON allows white space after the document, so the padding does not change what it means.
TEST_F(OpenBackupFiles, AFileOfExactly256MiBIsReadOn) {
    auto text = store::backup::write_backup_json(one_track_doc());
    const auto path = rig.picked / "padded.json";
    {
        // The inner scope closes the stream, which flushes it, before the size is checked.
        std::ofstream out(path, std::ios::binary);
        out << text;
        const std::string spaces(1 << 20, ' ');
        // Whole blocks of 1 MiB are written and then the remainder. With a text of 1,000 bytes,
        // 268,434,456 are left: 255 full blocks and a last one of 1,047,576.
        std::size_t left = 268'435'456 - text.size();
        while (left > 0) {
            const auto n = std::min(left, spaces.size());
            out.write(spaces.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
    }
    ASSERT_EQ(stdfs::file_size(path), 268'435'456u);
    const auto outcome = rig.open(path);
    // Removed before the assertions, so that a failure does not leave 256 MiB behind. The answer
    // is already in memory.
    stdfs::remove(path);
    ASSERT_TRUE(outcome.resolved()) << outcome.json.substr(0, 400);
    // Token 1 went to the backup opened by the fixture.
    EXPECT_EQ(outcome.value()["token"], 2);
    // The one rating is found in the file but matches nothing, as no track was added to the
    // library.
    EXPECT_EQ(outcome.value()["ratings"], (json{{"found", 1}, {"matched", 0}}));
}

TEST_F(OpenBackupFiles, NamesThatLookLikePathsOrHoldControlsOpenAsCleanedText) {
    auto doc = one_track_doc();
    // Only the control character goes. The dots and slashes stay, because the name is text and is
    // not resolved as a path.
    doc.labels.push_back({"../../etc/passwd\u0007", "teal", 0, {0}, {}});
    doc.folders.push_back({1, "/etc/passwd", std::nullopt, false});
    // The direction override at the start and the line end at the end are dropped, while the line
    // break inside the description becomes a space.
    doc.playlists.push_back({"\u202e../x\r\n",
                             "one\ntwo",
                             1,
                             false,
                             false,
                             std::nullopt,
                             std::nullopt,
                             1,
                             1,
                             {{0, 1}}});
    const auto before = rig.left_alone();
    const auto outcome = rig.open(rig.write_backup("names.json", doc));
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const auto kept = rig.pending_document();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->labels[0].name, "../../etc/passwd");
    EXPECT_EQ(kept->folders[0].name, "/etc/passwd");
    EXPECT_EQ(kept->playlists[0].name, "../x");
    EXPECT_EQ(kept->playlists[0].description, "one two");
    // Only the slot and the counter moved.
    auto after = rig.left_alone();
    // The token goes from 1 to 2 and the counter from 2 to 3.
    EXPECT_EQ(after.pending_token, 2u);
    EXPECT_EQ(after.next_token, 3u);
    // With the two expected changes put back, one comparison covers everything else.
    after.pending_token = before.pending_token;
    after.next_token = before.next_token;
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace zuno::core::backup
