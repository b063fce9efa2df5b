// The backup commands' records on the wire: members in table order under camelCase names, the
// newest day written as null when there is none, counts that saturate, and the strict reading of
// a restore choice.
#include <gtest/gtest.h>

#include <limits>

#include "json_from_text.hpp"
#include "zuno/domain/backup_ipc_types.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {
namespace {

TEST(BackupIpcTypesWire, RecordsAreWrittenInTableOrder) {
    // The values are positional: automatic count, newest day, number kept, interval in days.
    const BackupInfoDto none{0, std::nullopt, 8, 7};
    EXPECT_EQ(wire::write_json(none),
              R"({"autoCount":0,"lastAutoAtMs":null,"keep":8,"everyDays":7})");
    // 2^40 does not fit 32 bits and is written as 4294967295. The day is -86400000 ms, exactly 24
    // hours before the epoch, which shows that a negative time is an ordinary value and is not
    // turned into null.
    const BackupInfoDto before_epoch{saturating_u32(std::uint64_t{1} << 40), -86'400'000, 8, 7};
    EXPECT_EQ(wire::write_json(before_epoch),
              R"({"autoCount":4294967295,"lastAutoAtMs":-86400000,"keep":8,"everyDays":7})");

    // Members not set here must still be written, as zeros or as found and matched pairs of zeros;
    // none is left out of the JSON.
    BackupPreviewDto preview;
    preview.token = 3;
    preview.created_at_ms = 1'700'000'000'000;
    preview.app_version = "0.1.6";
    // The pair is found first, then matched: five tracks in the backup, four of them matched.
    preview.tracks = {5, 4};
    preview.history = {2, 1};
    preview.themes = 1;
    EXPECT_EQ(wire::write_json(preview),
              R"({"token":3,"createdAtMs":1700000000000,"appVersion":"0.1.6",)"
              R"("tracks":{"found":5,"matched":4},"likes":{"found":0,"matched":0},)"
              R"("ratings":{"found":0,"matched":0},"overrides":{"found":0,"matched":0},)"
              R"("labelCount":0,"labelAssignments":{"found":0,"matched":0},"folderCount":0,)"
              R"("playlistCount":0,"playlistItems":{"found":0,"matched":0},)"
              R"("history":{"found":2,"matched":1},"settingsGroups":0,"themes":1})");

    // Only one early counter and the very last one are set, with different values, so a count
    // written under the wrong name would show up in the text.
    RestoreReportDto report;
    report.likes_added = 1;
    report.skipped_other = 14;
    EXPECT_EQ(wire::write_json(report),
              R"({"likesAdded":1,"ratingsAdded":0,"overridesAdded":0,"labelsCreated":0,)"
              R"("labelAssignmentsAdded":0,"foldersCreated":0,"playlistsCreated":0,)"
              R"("playlistsMerged":0,"playlistItemsAdded":0,"historyAdded":0,)"
              R"("settingsGroupsApplied":0,"themesAdded":0,"skippedUnmatched":0,)"
              R"("skippedOther":14})");
    // These two texts cover a null day and a negative day. The loop checks only that they read
    // back, while the preview and the report below are also compared member by member with what
    // was written.
    for (const auto& text : {wire::write_json(none), wire::write_json(before_epoch)}) {
        auto read = wire::read_json<BackupInfoDto>(json_from_text(text));
        ASSERT_TRUE(read) << text;
    }
    EXPECT_EQ(*wire::read_json<BackupPreviewDto>(json_from_text(wire::write_json(preview))),
              preview);
    EXPECT_EQ(*wire::read_json<RestoreReportDto>(json_from_text(wire::write_json(report))), report);
}

TEST(BackupIpcTypesWire, CountsSaturateInsteadOfWrapping) {
    struct Case {
        std::uint64_t count;
        std::uint32_t written;
    };
    // The rows stand at the edges of 32 bits. The third is the telling one: a plain cast would
    // turn 4294967296 into 0. The largest 64-bit value would end up as 4294967295 even when
    // wrapped, so it could not reveal a missing clamp by itself.
    const Case cases[] = {{0, 0},
                          {4'294'967'295, 4'294'967'295},
                          {4'294'967'296, 4'294'967'295},
                          {std::numeric_limits<std::uint64_t>::max(), 4'294'967'295}};
    for (const auto& c : cases) {
        EXPECT_EQ(saturating_u32(c.count), c.written) << c.count;
    }
}

TEST(BackupIpcTypesWire, ARestoreChoiceIsReadStrictly) {
    // Positional flags, likes first and themes last. With only the two ends true, a reader that
    // shifts or drops a value gives a different result.
    const RestoreChoiceDto likes_and_themes{true, false, false, false, false, false, false, true};
    struct Case {
        const char* why;
        std::string json;
        std::optional<RestoreChoiceDto> read;  // none: refused
    };
    // Strict here means that no flag is guessed: a missing member is not taken as false, 1 is not
    // taken as true, and null is refused. Unknown members are still tolerated in the object form,
    // while the array form has no names to go by and is refused when it is one value short.
    const std::vector<Case> cases{
        {"all eight members",
         R"({"likes":true,"ratings":false,"overrides":false,"labels":false,)"
         R"("playlists":false,"history":false,"settings":false,"themes":true})",
         likes_and_themes},
        {"an extra member is ignored",
         R"({"likes":true,"ratings":false,"overrides":false,"labels":false,)"
         R"("playlists":false,"history":false,"settings":false,"themes":true,"extra":1})",
         likes_and_themes},
        {"the eight values in member order", "[true,false,false,false,false,false,false,true]",
         likes_and_themes},
        {"a member missing",
         R"({"likes":true,"ratings":false,"overrides":false,"labels":false,)"
         R"("playlists":false,"history":false,"settings":false})",
         std::nullopt},
        {"a number for a flag",
         R"({"likes":1,"ratings":false,"overrides":false,"labels":false,)"
         R"("playlists":false,"history":false,"settings":false,"themes":true})",
         std::nullopt},
        {"null for a flag",
         R"({"likes":true,"ratings":false,"overrides":false,"labels":false,)"
         R"("playlists":false,"history":false,"settings":null,"themes":true})",
         std::nullopt},
        {"seven values in an array", "[true,false,false,false,false,false,false]", std::nullopt},
    };
    for (const auto& c : cases) {
        auto read = wire::read_json<RestoreChoiceDto>(json_from_text(c.json));
        if (c.read) {
            // A failed assertion leaves the whole test, so later rows do not run; it also keeps
            // the dereference below from touching a failed read.
            ASSERT_TRUE(read) << c.why << ": " << read.error();
            EXPECT_EQ(*read, *c.read) << c.why;
        } else {
            // Only the refusal counts here; the wording of the error is not pinned.
            EXPECT_FALSE(read) << c.why;
        }
    }
}

TEST(BackupIpcTypesWire, DescribedUnderTheBackupModuleWithTheirDocs) {
    wire::TypeRegistry registry;
    // Registering the preview also brings in the types of its members: BackupCountsDto is looked
    // up below although it is never registered by name.
    wire::register_type<BackupPreviewDto>(registry);
    wire::register_type<BackupInfoDto>(registry);
    wire::register_type<RestoreChoiceDto>(registry);
    wire::register_type<RestoreReportDto>(registry);
    struct Case {
        const char* type;
        const char* doc;
    };
    // Each row is a piece of text searched for in the type's full description, so a type's own
    // doc, a member's doc and a bare member name such as "found" can all be checked the same way.
    const Case cases[] = {
        {"BackupPreviewDto", "What a backup file holds and how much of it fits this library."},
        {"BackupPreviewDto", "Names this backup in `backup_restore`."},
        {"BackupCountsDto", "found"},
        {"BackupInfoDto", "The day of the newest automatic backup, ms since the epoch."},
        {"RestoreChoiceDto", "Which parts to restore."},
        {"RestoreReportDto",
         "What a restore added; the rest was already there or could not be matched."},
    };
    for (const auto& c : cases) {
        // Types are found by module path plus name, and that path differs from the C++ namespace,
        // so moving a type to another module breaks this lookup.
        const auto* spec = registry.find(std::string("zuno_lib::ipc::backup::") + c.type);
        // Stops here when the type is not registered, because the next check dereferences the
        // pointer.
        ASSERT_NE(spec, nullptr) << c.type;
        EXPECT_NE(wire::describe(*spec).find(c.doc), std::string::npos)
            << c.type << ": " << wire::describe(*spec);
    }
}

}  // namespace
}  // namespace zuno::domain
