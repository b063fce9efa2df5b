// Reading the update manifest: every rule, all or nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "zuno/online/update/update_manifest.hpp"

namespace zuno::online {
namespace {

using nlohmann::ordered_json;

// As hex this is 32 bytes of 0xaa, which is what the first row looks for in the parsed digest.
const std::string kDigest(64, 'a');

// A valid manifest for `version`, both platforms listed.
ordered_json manifest_for(const std::string& version, const std::string& names_version) {
    // The version and the version inside the file names are separate arguments so that a row can
    // make them disagree. An ordered_json writes its keys in the order given here, and edited()
    // relies on it: the first "size":1000 in the text is the Windows entry's.
    return {{"schema", 1},
            {"version", version},
            {"date", "2026-12-01"},
            {"notes", "Fixes."},
            {"files",
             {{"windows-x86_64-nsis",
               {{"name", "Zuno_" + names_version + "_x64-setup.exe"},
                {"size", 1000},
                {"sha256", kDigest}}},
              {"linux-x86_64-deb",
               {{"name", "Zuno_" + names_version + "_amd64.deb"},
                {"size", 2000},
                {"sha256", kDigest}}}}}};
}

// The rows start from this valid document and mostly alter one thing, so a refusal points at the
// rule that the row names.
ordered_json base() {
    return manifest_for("1.4.0", "1.4.0");
}

// Changes the document as a tree. A tree object holds each key once, so the rows with a duplicate
// key have to go through edited() instead.
std::string changed(const std::function<void(ordered_json&)>& change) {
    auto doc = base();
    change(doc);
    return doc.dump();
}

// The base text with the first `from` replaced by `to`.
std::string edited(const std::string& from, const std::string& to) {
    // dump() without an indent writes no blanks, so `from` must be in compact form, such as
    // "schema":1 with no space after the colon.
    std::string text = base().dump();
    // When `from` is not in the text, find() gives npos and replace() throws std::out_of_range.
    // The test then fails instead of running on an unchanged manifest.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A depth of 2 gives "[[]]". The manifest object around it counts as a level too, so 63 arrays
// make 64 levels, which the table expects to pass, and 64 arrays make 65, which it expects to be
// refused.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Some values are cut and others refuse the whole manifest. Notes of 9,000 characters keep the
// first 8,000. The long date loses its invisible mark, its blanks fold to one, and "2026-12-01 "
// (11 characters) plus 21 of the x's make 32. A size may be 67,108,864, which is 64 * 1024 * 1024,
// but not one byte more.
TEST(UpdateManifest, ReadsTheOfferOrNothing) {
    using Check = std::function<void(const UpdateOffer&)>;
    // For rows where only the verdict counts. Refused rows need it as a filler, as their check is
    // not called.
    const Check any = [](const UpdateOffer&) {};
    const struct {
        const char* reason;
        std::string text;
        bool valid;
        Check check;
    } rows[] = {
        {"the whole manifest", base().dump(), true,
         [](const UpdateOffer& o) {
             EXPECT_EQ(to_string(o.version), "1.4.0");
             EXPECT_EQ(o.date, "2026-12-01");
             EXPECT_EQ(o.notes, "Fixes.");
             // ASSERT leaves this lambda at once, before the at() calls below, which would throw
             // for a missing platform.
             ASSERT_EQ(o.files.size(), 2u);
             EXPECT_EQ(o.files.at("linux-x86_64-deb").size, 2000u);
             EXPECT_EQ(o.files.at("windows-x86_64-nsis").sha256[0], 0xaa);
         }},
        {"schema 2", changed([](auto& d) { d["schema"] = 2; }), false, any},
        {"schema 1.0, a float", edited("\"schema\":1", "\"schema\":1.0"), false, any},
        {"schema as text", changed([](auto& d) { d["schema"] = "1"; }), false, any},
        {"no schema", changed([](auto& d) { d.erase("schema"); }), false, any},
        {"a duplicate version",
         edited("\"version\":\"1.4.0\"", "\"version\":\"1.4.0\",\"version\":\"9.0.0\""), false,
         any},
        {"a duplicate key inside a file entry", edited("\"size\":1000", "\"size\":1000,\"size\":1"),
         false, any},
        {"a duplicate platform key", edited("\"files\":{", "\"files\":{\"linux-x86_64-deb\":{},"),
         false, any},
        {"the version with blanks, names of 1.4.0", manifest_for("  1.4.0\t", "1.4.0").dump(), true,
         [](const UpdateOffer& o) { EXPECT_EQ(to_string(o.version), "1.4.0"); }},
        {"build metadata", manifest_for("1.4.0+build.7", "1.4.0+build.7").dump(), false, any},
        {"a pre-release with its names", manifest_for("1.4.0-beta.1", "1.4.0-beta.1").dump(), true,
         [](const UpdateOffer& o) {
             // The names have to carry the full version with its pre-release part; the next row
             // keeps the plain 1.4.0 names and is refused.
             EXPECT_EQ(o.files.at("windows-x86_64-nsis").name, "Zuno_1.4.0-beta.1_x64-setup.exe");
         }},
        {"a pre-release with the release's names", manifest_for("1.4.0-beta.1", "1.4.0").dump(),
         false, any},
        {"not a version", manifest_for("1.4", "1.4").dump(), false, any},
        {"a bad deb name refuses a Windows install too",
         changed([](auto& d) { d["files"]["linux-x86_64-deb"]["name"] = "zuno_1.4.0_amd64.deb"; }),
         false, any},
        {"size 0", changed([](auto& d) { d["files"]["linux-x86_64-deb"]["size"] = 0; }), false,
         any},
        {"size 67,108,864",
         changed([](auto& d) { d["files"]["linux-x86_64-deb"]["size"] = 67'108'864; }), true,
         [](const UpdateOffer& o) { EXPECT_EQ(o.files.at("linux-x86_64-deb").size, 67'108'864u); }},
        {"size 67,108,865",
         changed([](auto& d) { d["files"]["linux-x86_64-deb"]["size"] = 67'108'865; }), false, any},
        {"size as a float", edited("\"size\":1000", "\"size\":1000.0"), false, any},
        {"a negative size", edited("\"size\":1000", "\"size\":-1"), false, any},
        {"a digest of 63 digits",
         changed([](auto& d) { d["files"]["linux-x86_64-deb"]["sha256"] = std::string(63, 'a'); }),
         false, any},
        {"a digest of 65 digits",
         changed([](auto& d) { d["files"]["linux-x86_64-deb"]["sha256"] = std::string(65, 'a'); }),
         false, any},
        {"a digest in capitals, with blanks around", changed([](auto& d) {
             // The blanks must go before the digits are counted, or 66 characters would fail the
             // length rule. 64 times 'F' is 32 bytes of 0xff, and index 31 is the last of them.
             d["files"]["linux-x86_64-deb"]["sha256"] = " " + std::string(64, 'F') + " ";
         }),
         true,
         [](const UpdateOffer& o) { EXPECT_EQ(o.files.at("linux-x86_64-deb").sha256[31], 0xff); }},
        {"a digest with a 'g'", changed([](auto& d) {
             // With 63 digits and the 'g' the length is right, so the refusal can come only from
             // the character.
             d["files"]["linux-x86_64-deb"]["sha256"] = std::string(63, 'a') + "g";
         }),
         false, any},
        {"a file entry without its digest",
         changed([](auto& d) { d["files"]["linux-x86_64-deb"].erase("sha256"); }), false, any},
        {"no date and no notes", changed([](auto& d) {
             d.erase("date");
             d.erase("notes");
         }),
         true,
         [](const UpdateOffer& o) {
             // A missing date is no value, while missing notes are an empty text. Code that shows
             // an offer has to test the date but can print the notes as they are.
             EXPECT_EQ(o.date, std::nullopt);
             EXPECT_EQ(o.notes, "");
         }},
        {"9,000 characters of notes", changed([](auto& d) { d["notes"] = std::string(9000, 'n'); }),
         true, [](const UpdateOffer& o) { EXPECT_EQ(o.notes, std::string(8000, 'n')); }},
        {"a blank date", changed([](auto& d) { d["date"] = "   "; }), true,
         [](const UpdateOffer& o) { EXPECT_EQ(o.date, std::nullopt); }},
        {"a null date", changed([](auto& d) { d["date"] = nullptr; }), true,
         [](const UpdateOffer& o) { EXPECT_EQ(o.date, std::nullopt); }},
        {"a long date, cleaned and cut",
         changed([](auto& d) { d["date"] = " 2026-12-01\u200e  " + std::string(40, 'x'); }), true,
         [](const UpdateOffer& o) { EXPECT_EQ(o.date, "2026-12-01 " + std::string(21, 'x')); }},
        {"a date as a number", changed([](auto& d) { d["date"] = 20261201; }), false, any},
        {"unknown keys ignored, an unknown platform's entry unread", changed([](auto& d) {
             // Unknown keys are put at the top level and inside a file entry. The entry of the
             // unknown platform is a plain text where an object would belong, so it passes only if
             // the reader leaves it alone, and the offer still has two files.
             d["channel"] = "stable";
             d["files"]["linux-x86_64-deb"]["arch"] = "amd64";
             d["files"]["linux-aarch64-deb"] = "anything";
         }),
         true, [](const UpdateOffer& o) { EXPECT_EQ(o.files.size(), 2u); }},
        {"neither platform: an offer with nothing to download",
         changed([](auto& d) { d["files"] = ordered_json::object(); }), true,
         [](const UpdateOffer& o) { EXPECT_TRUE(o.files.empty()); }},
        {"no files", changed([](auto& d) { d.erase("files"); }), false, any},
        {"nesting within the limit",
         edited("\"schema\":1", "\"schema\":1,\"deep\":" + nested_arrays(63)), true, any},
        {"nesting deeper than the limit",
         edited("\"schema\":1", "\"schema\":1,\"deep\":" + nested_arrays(64)), false, any},
        {"not JSON", "{\"schema\":1,", false, any},
        {"an array", "[1]", false, any},
    };
    for (const auto& row : rows) {
        const auto offer = deserialize_manifest_doc(row.text);
        // ASSERT ends the test at the first row with a wrong verdict. The conditional is needed
        // because error() may be called only when there is no offer; it puts the reader's message
        // beside the reason when a valid manifest was refused.
        ASSERT_EQ(offer.has_value(), row.valid)
            << row.reason << (offer ? "" : ": " + offer.error());
        if (offer) {
            row.check(*offer);
        }
    }
}

}  // namespace
}  // namespace zuno::online
