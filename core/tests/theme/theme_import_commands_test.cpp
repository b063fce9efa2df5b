// theme_import_open, theme_import_confirm and theme_import_discard through the headless host:
// hostile files refused without a trace, the picked name cleaned for display, and the two steps
// of the waiting import (tokens, renaming, a folder that changed, failed writes, the limit).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "theme/theme_dialog_rig.hpp"
#include "theme/theme_text_fixture.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/domain/theme/theme_colors.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;
using testing::file_bytes;
using testing::folder_snapshot;
using testing::put_file;
using testing::theme_file_for;
using testing::theme_text;

// A valid theme whose root lines are `root` (layout and radius included by the caller).
std::string root_theme(std::string_view root) {
    // Leaves theme_text's other arguments at their defaults, so what the caller puts in the root
    // is the only part that varies.
    return theme_text(root);
}

// One rig serves the whole suite and is reset before each test. The tests rely on that reset to
// empty the waiting slot and restart the tokens, since they write the first token as a literal 1.
class ThemeImportCommands : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { rig_ = new testing::ThemeDialogRig(); }
    static void TearDownTestSuite() {
        // Clearing the pointer after the delete keeps a later suite run from seeing a dangling
        // rig; SetUpTestSuite makes a new one.
        delete rig_;
        rig_ = nullptr;
    }
    void SetUp() override {
        rig().reset();
        // The counter is static and grows with each test, giving picks-1, picks-2 and so on, so
        // files left by one test cannot turn up in another's folder.
        picks_ = rig().outside("picks-" + std::to_string(++suite_counter_));
    }

    static testing::ThemeDialogRig& rig() { return *rig_; }
    // A file to pick, in a folder no other test uses.
    stdfs::path pick(const std::string& name, std::string_view bytes) const {
        // Writes at once and returns the path, so a call can stand directly in an argument or in a
        // table row.
        put_file(picks_ / name, bytes);
        return picks_ / name;
    }
    std::optional<std::uint32_t> waiting_token() {
        // The slot is shared with the commands, so it is tested and read under one hold of its
        // lock. An empty slot gives nullopt, which the tests compare with directly.
        std::lock_guard lock(rig().store().pending_import_lock);
        if (!rig().store().pending_import)
            return std::nullopt;
        return rig().store().pending_import->token;
    }
    // The number the next successful import will get, not the last one given: 2 after one import.
    // Comparing it before and after shows whether a command used up a token.
    std::uint32_t next_token() { return rig().store().next_import_token.load(); }

    static testing::ThemeDialogRig* rig_;
    static inline int suite_counter_ = 0;
    stdfs::path picks_;
};

// rig_ is not an inline member as suite_counter_ is, so it needs this one definition outside the
// class.
testing::ThemeDialogRig* ThemeImportCommands::rig_ = nullptr;

// A theme file whose text is `filler` comments long, so that the whole is exactly `size` bytes.
std::string theme_of_size(std::size_t size) {
    std::string text = theme_file_for("sized");
    text += "# ";
    // Pads to one byte short of the size, and the newline completes it: 262,143 and 1 make
    // 262,144. A size below the length of the text would cut the theme itself instead of padding
    // it.
    text.resize(size - 1, 'x');
    text += '\n';
    return text;
}

TEST_F(ThemeImportCommands, HostileFilesAreRefusedAndLeaveNoTrace) {
    // A waiting import that every refusal must leave in place.
    const auto first = rig().import_file(pick("first.toml", theme_file_for("first")));
    // Fatal, because the rows below compare against this import: it holds token 1 and leaves 2 as
    // the next one.
    ASSERT_TRUE(first.resolved()) << first.json;
    ASSERT_EQ(first.value()["token"], 1);

    const std::string plain_root =
        "schema_version = 2\nid = \"plain\"\nname = \"Plain\"\nradius = \"0.5rem\"\n"
        "layout = { leftSidebar = [\"library\"], rightSidebar = [\"queue\"] }\n";
    // Leaves out the default line for the key under test. TOML forbids defining a key twice, so
    // with both lines present the file would fail for the duplicate and not for the value.
    const auto with_root_key = [&](std::string_view key, std::string_view value) {
        std::string root = "id = \"plain\"\nname = \"Plain\"\n";
        if (key != "radius")
            root += "radius = \"0.5rem\"\n";
        if (key != "layout")
            root += "layout = { leftSidebar = [\"library\"], rightSidebar = [\"queue\"] }\n";
        root += std::string(key) + " = " + std::string(value) + "\n";
        return root_theme(root);
    };
    const auto with_id = [&](std::string_view id_line) {
        return root_theme("id = " + std::string(id_line) +
                          "\nname = \"Plain\"\nradius = \"0.5rem\"\n"
                          "layout = { leftSidebar = [], rightSidebar = [] }\n");
    };
    const auto with_colour = [&](std::string_view value) {
        return theme_text(plain_root, "", value);
    };
    // The same builders with harmless values make themes that read: each row below fails on
    // its one value alone.
    for (const auto& valid :
         {with_id("\"okay\""), with_colour("#ffffff"), with_root_key("radius", "\"1px\""),
          root_theme(plain_root + "[typography]\nsans = \"Inter\"\n"),
          with_root_key("layout", "{ leftSidebar = [\"queue\"], rightSidebar = [] }")})
        ASSERT_TRUE(parse_theme_text(valid)) << valid;
    // The brackets balance and the file is only about 20 KB, so neither a missing bracket nor the
    // size limit explains the refusal. A parser that recurses for each array would go 10,000
    // levels deep here.
    std::string nested =
        "id = \"plain\"\nx = " + std::string(10'000, '[') + std::string(10'000, ']') + "\n";

    // The picked paths that are no regular file.
    const auto link = picks_ / "link.toml";
    // The target is a valid theme, so the refusal can only come from the path being a link, not
    // from what it holds.
    stdfs::create_symlink(pick("target.toml", theme_file_for("linked")), link);
    const auto fifo = picks_ / "fifo.toml";
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so an importer that opened it in the plain way would stop the test run.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = picks_ / "folder.toml";
    stdfs::create_directories(folder);
    const auto sparse = pick("sparse.toml", "");
    // The file is one long hole and takes almost no disk space. 4 GiB is exactly 2^32, so a size
    // kept in 32 bits would come out as 0 and pass the limit.
    ASSERT_EQ(::truncate(sparse.c_str(), 4LL << 30), 0) << "a sparse 4 GiB file";

    struct Case {
        const char* why;
        stdfs::path path;
        const char* reason;
    };
    // The pick calls run while the table is built, so the files are in place before the first
    // import. A new row should break one rule only, since the reason text is compared exactly and
    // the format reason is shared by many rows.
    const Case cases[] = {
        {"one byte over 256 KiB", pick("big.toml", theme_of_size(262'145)), "file is too large"},
        {"4 GiB, refused by its size before a byte is read", sparse, "file is too large"},
        {"not TOML", pick("bad.toml", "id = \"plain\"\nname = [unclosed\n"),
         "does not match the theme format"},
        {"10,000 nested arrays", pick("nested.toml", nested), "does not match the theme format"},
        {"invalid UTF-8", pick("latin1.toml", theme_file_for("plain", "Caf\xe9")), "not UTF-8"},
        {"an id that climbs out", pick("up.toml", with_id("\"../x\"")),
         "does not match the theme format"},
        {"an id with a slash", pick("slash.toml", with_id("\"a/b\"")),
         "does not match the theme format"},
        {"an id in capitals", pick("caps.toml", with_id("\"Rirev\"")),
         "does not match the theme format"},
        {"an id of 65 characters", pick("long.toml", with_id("\"" + std::string(65, 'a') + "\"")),
         "does not match the theme format"},
        {"an id with a NUL", pick("nul.toml", with_id("\"x\\u0000\"")),
         "does not match the theme format"},
        {"a colour that closes the rule", pick("close.toml", with_colour("#fff;}")),
         "does not match the theme format"},
        {"a colour that loads a URL", pick("url.toml", with_colour("url(x)")),
         "does not match the theme format"},
        {"a colour by name", pick("named.toml", with_colour("red")),
         "does not match the theme format"},
        {"a colour from a variable", pick("var.toml", with_colour("var(--x)")),
         "does not match the theme format"},
        {"a font that opens a rule",
         pick("font.toml", root_theme(plain_root + "[typography]\nsans = \"Inter; } body{\"\n")),
         "does not match the theme format"},
        {"a radius that closes the rule", pick("radius.toml", with_root_key("radius", "\"1px;}\"")),
         "does not match the theme format"},
        {"a panel id of a brace",
         pick("panel.toml",
              with_root_key("layout", "{ leftSidebar = [\"}\"], rightSidebar = [] }")),
         "does not match the theme format"},
        {"a link to a valid theme", link, "not a readable regular file"},
        {"a FIFO, which must not hang", fifo, "not a readable regular file"},
        {"a folder", folder, "not a readable regular file"},
        {"a device", "/dev/zero", "not a readable regular file"},
        {"a path that is not there", picks_ / "missing.toml", "not a readable regular file"},
    };
    for (const auto& c : cases) {
        // Taken anew for each row, so a file left behind is blamed on the row that wrote it.
        const auto before = folder_snapshot(rig().themes());
        const auto outcome = rig().import_file(c.path);
        EXPECT_EQ(rig().code_of(outcome), "THEME_IMPORT_REJECTED") << c.why << ": " << outcome.json;
        EXPECT_EQ(rig().message_of(outcome), std::string("The theme file was refused: ") + c.reason)
            << c.why;
        // A refused file is a warning; a task that fails to run reports the same code with
        // severity high, as a later test shows.
        EXPECT_EQ(rig().severity_of(outcome), "warning") << c.why;
        EXPECT_EQ(folder_snapshot(rig().themes()), before) << c.why << ": nothing written";
        // A refusal must touch neither the slot nor the counter. With token 1 still waiting and 2
        // still next, the loop can run any number of rows against the same starting state.
        EXPECT_EQ(waiting_token(), 1u) << c.why << ": the waiting import stays";
        EXPECT_EQ(next_token(), 2u) << c.why << ": no token taken";
    }
    // Seeing the token in the slot does not prove the theme behind it is intact, so the import is
    // carried through to the end.
    EXPECT_TRUE(rig().confirm(1).resolved()) << "the import that waited still confirms";
}

TEST_F(ThemeImportCommands, AFileOfExactly256KiBIsRead) {
    // 256 × 1024 = 262,144, the largest size accepted; the table above refuses 262,145. Together
    // they pin the limit to the byte.
    const auto outcome = rig().import_file(pick("exact.toml", theme_of_size(262'144)));
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value()["theme"]["id"], "sized");
}

TEST_F(ThemeImportCommands, ThePreviewShowsTheThemeItsShortfallsAndItsId) {
    const auto text = theme_file_for("fresh", "Fresh");
    // The file name has a capital and another extension than .toml. It is shown as picked, while
    // saveAs comes from the id inside the file, so the stem rule of the themes folder does not
    // apply to picked files.
    const auto outcome = rig().import_file(pick("Fresh.zuno-theme", text));
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const auto parsed = parse_theme_text(text);
    ASSERT_TRUE(parsed);
    std::string theme_json;
    domain::serialize_theme(*parsed, theme_json);
    // The expected issues are worked out from the same text and passed through the wire writer, so
    // the test follows changes to the contrast rules and checks only that the preview reports
    // them.
    json issues = json::array();
    for (const auto& issue : domain::theme_contrast_issues(*parsed))
        issues.push_back(json::parse(domain::wire::write_json(issue)));
    // Compares whole objects, so an added or missing member fails the test, while the order of
    // members does not matter.
    EXPECT_EQ(outcome.value(), (json{{"token", 1},
                                     {"sourceFile", "Fresh.zuno-theme"},
                                     {"theme", json::parse(theme_json)},
                                     {"issues", issues},
                                     {"saveAs", "fresh"},
                                     {"renamed", false}}));
    EXPECT_EQ(folder_snapshot(rig().themes()).count("fresh.toml"), 0u)
        << "the preview writes nothing";
    EXPECT_EQ(rig().dialogs().open_requests().back(),
              (dialogs::OpenDialogRequest{"Choose a theme file",
                                          {{"Zuno theme", {"zuno-theme", "toml"}}}}));
}

TEST_F(ThemeImportCommands, ThePickedNameIsCleanedAndCutForDisplay) {
    const std::string text = theme_file_for("named");
    struct Case {
        const char* why;
        std::string name;
        std::string shown;
    };
    // In the fourth row 60 + 30 + 5 + 5 make 100 characters but 105 bytes, as each é takes two; a
    // cut at 100 bytes would lose the five b's. The names without an extension also import, so the
    // extension is not a condition.
    const Case cases[] = {
        {"a right-to-left override is removed", "evil\u202Eeht.toml", "evileht.toml"},
        {"a line break is removed", "two\nlines.toml", "twolines.toml"},
        {"150 letters keep their first 100", std::string(150, 'a'), std::string(100, 'a')},
        {"characters count, not bytes",
         std::string(60, 'a') + std::string(30, 'x') + "ééééé" + std::string(20, 'b'),
         std::string(60, 'a') + std::string(30, 'x') + "ééééé" + std::string(5, 'b')},
        {"a name of invisible characters only shows nothing", "\u200B\u2060\uFEFF", ""},
    };
    for (const auto& c : cases) {
        const auto outcome = rig().import_file(pick(c.name, text));
        ASSERT_TRUE(outcome.resolved()) << c.why << ": " << outcome.json;
        EXPECT_EQ(outcome.value()["sourceFile"], c.shown) << c.why;
    }
}

TEST_F(ThemeImportCommands, TokensCountUpAndOnlyTheLatestConfirms) {
    // Tokens start at 1, so this is the number the first import will get; asking for it early must
    // neither succeed nor use it up.
    const auto nothing = rig().confirm(1);
    EXPECT_EQ(rig().code_of(nothing), "THEME_IMPORT_EXPIRED") << "nothing waits yet";
    EXPECT_EQ(rig().message_of(nothing), "No theme import is waiting");

    const auto first = rig().import_file(pick("one.toml", theme_file_for("one")));
    const auto second = rig().import_file(pick("two.toml", theme_file_for("two")));
    ASSERT_EQ(first.value()["token"], 1);
    ASSERT_EQ(second.value()["token"], 2);
    // The slot holds one import, and the second replaced the first. A stale token is refused
    // without clearing the slot, so a late click on an old preview cannot cost the user the newer
    // one.
    EXPECT_EQ(rig().code_of(rig().confirm(1)), "THEME_IMPORT_EXPIRED") << "replaced by the later";
    EXPECT_EQ(waiting_token(), 2u) << "the earlier token leaves the later import waiting";
    const auto saved = rig().confirm(2);
    ASSERT_TRUE(saved.resolved()) << saved.json;
    EXPECT_EQ(saved.value(), "two");
    EXPECT_TRUE(stdfs::exists(rig().themes() / "two.toml"));
    EXPECT_FALSE(stdfs::exists(rig().themes() / "one.toml"));
    // A successful confirm empties the slot, so repeating it cannot save a second copy under
    // another id.
    EXPECT_EQ(rig().code_of(rig().confirm(2)), "THEME_IMPORT_EXPIRED") << "confirmed twice";

    const auto catalog = rig().call("load_themes");
    ASSERT_TRUE(catalog.resolved());
    const auto listed = catalog.value()["themes"];
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const json& theme) {
        return theme["id"] == "two";
    })) << "the saved theme is in the catalogue";
}

TEST_F(ThemeImportCommands, ATakenIdIsRenamedAndTheNameNumbered) {
    const std::string long_name(64, 'N');
    struct Case {
        const char* why;
        std::string text;
        std::string save_as;
        std::string saved_name;
    };
    // The suffix " (2)" takes four characters, so a name of 64 N's keeps 60 to stay within 64. The
    // built-in ids count as taken because their files are already in the themes folder.
    const Case cases[] = {
        {"a built-in id gets the next free number", theme_file_for("rirev", "Rirev"), "rirev-2",
         "Rirev (2)"},
        {"a 64-character name is cut to leave room", theme_file_for("daybreak", long_name),
         "daybreak-2", std::string(60, 'N') + " (2)"},
        {"a free id keeps the theme as it is", theme_file_for("unused", "Unused"), "unused",
         "Unused"},
    };
    for (const auto& c : cases) {
        const auto preview = rig().import_file(pick(c.save_as + ".toml", c.text));
        ASSERT_TRUE(preview.resolved()) << c.why << ": " << preview.json;
        EXPECT_EQ(preview.value()["saveAs"], c.save_as) << c.why;
        // Reads the expected flag from the dash in save_as, which works only while no row starts
        // from an id that has a dash itself. A row for high-contrast would need its own field.
        EXPECT_EQ(preview.value()["renamed"], c.save_as.find('-') != std::string::npos) << c.why;
        const auto saved = rig().confirm(preview.value()["token"]);
        ASSERT_TRUE(saved.resolved()) << c.why << ": " << saved.json;
        EXPECT_EQ(saved.value(), c.save_as) << c.why;
        // Reading back also checks the id inside the file against its name, so a rename that
        // changed the file name alone would fail here.
        auto stored = read_theme_file_checked(rig().themes() / (c.save_as + ".toml"));
        ASSERT_TRUE(stored) << c.why;
        EXPECT_EQ(stored->name, c.saved_name) << c.why;
    }
    // rirev-2 is now taken too.
    const auto again = rig().import_file(pick("again.toml", theme_file_for("rirev", "Rirev")));
    // The number is counted from the id in the file, rirev, giving rirev-3 and not rirev-2-2. This
    // relies on the first row having saved rirev-2 in this same test.
    EXPECT_EQ(again.value()["saveAs"], "rirev-3");
    ASSERT_EQ(rig().confirm(again.value()["token"]).value(), "rirev-3");
    EXPECT_EQ(read_theme_file_checked(rig().themes() / "rirev-3.toml")->name, "Rirev (3)");
}

TEST_F(ThemeImportCommands, TheConfirmChoosesTheIdAgainstTheFolderAsItIsThen) {
    const auto preview = rig().import_file(pick("late.toml", theme_file_for("late", "Late")));
    ASSERT_EQ(preview.value()["saveAs"], "late");
    // Stands for another writer taking the id between the two steps. The confirm has to look at
    // the folder again, or it would overwrite this file.
    put_file(rig().themes() / "late.toml", theme_file_for("late", "Someone Else's"));
    const auto saved = rig().confirm(1);
    ASSERT_TRUE(saved.resolved()) << saved.json;
    EXPECT_EQ(saved.value(), "late-2") << "not the preview's saveAs";
    EXPECT_EQ(read_theme_file_checked(rig().themes() / "late.toml")->name, "Someone Else's");
    EXPECT_EQ(read_theme_file_checked(rig().themes() / "late-2.toml")->name, "Late (2)");
}

TEST_F(ThemeImportCommands, AFailedWriteKeepsTheImportForASecondTry) {
    ASSERT_TRUE(rig().import_file(pick("retry.toml", theme_file_for("retry"))).resolved());
    const auto themes = rig().themes();
    const auto aside = themes.parent_path() / "themes-aside";
    stdfs::rename(themes, aside);
    // A regular file in the folder's place makes the write fail for any user, including root, whom
    // permission bits would not stop.
    put_file(themes, "a regular file where the folder was");
    const auto failed = rig().confirm(1);
    EXPECT_EQ(rig().code_of(failed), "THEME_SAVE_FAILED") << failed.json;
    EXPECT_EQ(waiting_token(), 1u);
    stdfs::remove(themes);
    stdfs::rename(aside, themes);
    // The same token works again because the failed write left the import in the slot; the success
    // then clears it.
    const auto saved = rig().confirm(1);
    ASSERT_TRUE(saved.resolved()) << saved.json;
    EXPECT_EQ(saved.value(), "retry");
    EXPECT_EQ(waiting_token(), std::nullopt);
}

TEST_F(ThemeImportCommands, AFullFolderStillPreviewsButRefusesTheConfirm) {
    // The eight built-in files and 248 more make 256.
    for (int i = 0; i < 248; ++i)
        put_file(rig().themes() / ("filler-" + std::to_string(i) + ".toml"), "x");
    const auto preview = rig().import_file(pick("extra.toml", theme_file_for("extra")));
    ASSERT_TRUE(preview.resolved()) << preview.json;
    const auto refused = rig().confirm(1);
    EXPECT_EQ(rig().code_of(refused), "THEME_LIMIT_REACHED") << refused.json;
    EXPECT_EQ(rig().message_of(refused), "Too many theme files (limit 256)");
    // Keeping the slot lets the user remove a file and confirm again without picking the theme a
    // second time.
    EXPECT_EQ(waiting_token(), 1u) << "the import keeps waiting";
    EXPECT_FALSE(stdfs::exists(rig().themes() / "extra.toml"));
}

TEST_F(ThemeImportCommands, DiscardEmptiesTheSlotWhateverItHolds) {
    const auto nothing = rig().call("theme_import_discard");
    EXPECT_TRUE(nothing.resolved());
    // Discarding with nothing waiting is a success with the same null result, so the caller need
    // not know whether an import is there.
    EXPECT_EQ(nothing.json, "null");
    ASSERT_TRUE(rig().import_file(pick("gone.toml", theme_file_for("gone"))).resolved());
    const auto dropped = rig().call("theme_import_discard");
    EXPECT_EQ(dropped.json, "null");
    EXPECT_EQ(waiting_token(), std::nullopt);
    EXPECT_EQ(rig().code_of(rig().confirm(1)), "THEME_IMPORT_EXPIRED");
    EXPECT_EQ(next_token(), 2u) << "a discard takes no token and gives none back";
}

TEST_F(ThemeImportCommands, ATaskThatDoesNotFinishFailsWithItsCommandsCode) {
    ASSERT_TRUE(rig().import_file(pick("kept.toml", theme_file_for("kept"))).resolved());
    // Both steps run as tasks. When one fails to finish, the message is the same for both, but the
    // code is that of the command that started it.
    rig().fail_tasks(true);
    const auto read = rig().import_file(pick("thrown.toml", theme_file_for("thrown")));
    EXPECT_EQ(rig().code_of(read), "THEME_IMPORT_REJECTED");
    EXPECT_EQ(rig().message_of(read), "The theme task failed");
    EXPECT_EQ(rig().severity_of(read), "high");
    const auto confirm = rig().confirm(1);
    EXPECT_EQ(rig().code_of(confirm), "THEME_SAVE_FAILED");
    EXPECT_EQ(rig().message_of(confirm), "The theme task failed");
    // Switched back by hand, as the rig outlives this test.
    rig().fail_tasks(false);
    EXPECT_EQ(waiting_token(), 1u);
    // The failed import took no token and left the earlier one waiting, and the failed confirm did
    // not empty the slot.
    EXPECT_EQ(next_token(), 2u);
    EXPECT_TRUE(rig().turn_is_free());
}

TEST_F(ThemeImportCommands, AMarkupNameImportsAsPlainText) {
    const auto preview =
        rig().import_file(pick("markup.toml", theme_file_for("markup", "</script><style>")));
    ASSERT_TRUE(preview.resolved()) << preview.json;
    // Unlike the font, radius and panel values refused earlier, a name may hold markup. It comes
    // through the preview and the saved file unchanged, neither escaped nor stripped, so whatever
    // displays it must treat it as text.
    EXPECT_EQ(preview.value()["theme"]["name"], "</script><style>");
    ASSERT_TRUE(rig().confirm(1).resolved());
    EXPECT_EQ(read_theme_file_checked(rig().themes() / "markup.toml")->name, "</script><style>");
}

}  // namespace
}  // namespace zuno::core::theme
