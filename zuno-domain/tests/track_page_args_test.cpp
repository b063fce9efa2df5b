// The track list request as the front end sends it: exact JSON, strict reading, registry entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/domain/track_page_args.hpp"

namespace zuno::domain {
namespace {

// Fills all eleven filter members and the four beside them, so a member lost in writing or reading
// shows up. In the filter, lossless alone keeps its default value; the rest differ from the
// default filter written out in the first test.
TrackPageArgs full_request() {
    TrackPageArgs args;
    args.filter.text = "artist:abba";
    args.filter.root_id = 3;
    // The nested record gets both of its members, so the test also covers an object inside the
    // filter object.
    args.filter.folder = FolderScopeDto{"Rock/80s", true};
    args.filter.genre = "Pop";
    args.filter.year_min = 1970;
    args.filter.year_max = 1979;
    args.filter.liked = true;
    args.filter.lossless = false;
    args.filter.rating_min = 6;
    args.filter.label_ids = {4, 9};
    args.filter.missing = MissingFilterDto::Include;
    args.sort = TrackSortDto::Relevance;
    args.dir = SortDirDto::Desc;
    args.offset = 500;
    args.limit = 250;
    return args;
}

TEST(TrackPageArgsWire, WritesEveryKeyInMemberOrderInCamelCase) {
    // The raw string pieces are joined into one text without spaces or line breaks, so key names,
    // key order and compact spacing are all checked together. For example root_id = 3 has to
    // appear as "rootId":3, straight after the text member.
    EXPECT_EQ(wire::write_json(full_request()),
              R"({"filter":{"text":"artist:abba","rootId":3,"folder":{"relPath":"Rock/80s",)"
              R"("recursive":true},"genre":"Pop","yearMin":1970,"yearMax":1979,"liked":true,)"
              R"("lossless":false,"ratingMin":6,"labelIds":[4,9],"missing":"include"},)"
              R"("sort":"relevance","dir":"desc","offset":500,"limit":250})");
    // Absent members are written as null, with their keys.
    EXPECT_EQ(wire::write_json(TrackFilterDto{}),
              R"({"text":null,"rootId":null,"folder":null,"genre":null,"yearMin":null,)"
              R"("yearMax":null,"liked":false,"lossless":false,"ratingMin":null,"labelIds":[],)"
              R"("missing":"hide"})");
    // Reads the writer's own output, so the nullable members are also tried with real values.
    // ASSERT stops the test before a failed read is dereferenced.
    auto back = wire::read_json_text<TrackPageArgs>(wire::write_json(full_request()));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, full_request());
}

TEST(TrackPageArgsWire, EveryChoiceTravelsAsItsLowercaseName) {
    // The loop checks just what this table lists, so a new TrackSortDto value needs its own row
    // here.
    const std::vector<std::pair<TrackSortDto, std::string>> sorts = {
        {TrackSortDto::Artist, "\"artist\""},     {TrackSortDto::Album, "\"album\""},
        {TrackSortDto::Title, "\"title\""},       {TrackSortDto::Year, "\"year\""},
        {TrackSortDto::Duration, "\"duration\""}, {TrackSortDto::Added, "\"added\""},
        {TrackSortDto::Rating, "\"rating\""},     {TrackSortDto::Relevance, "\"relevance\""},
    };
    // The expected texts carry their quotation marks because an enum is written as a complete JSON
    // string, not as a bare word.
    for (const auto& [sort, text] : sorts)
        EXPECT_EQ(wire::write_json(sort), text);
    EXPECT_EQ(wire::write_json(SortDirDto::Asc), "\"asc\"");
    EXPECT_EQ(wire::write_json(MissingFilterDto::Only), "\"only\"");
}

// One filter to read and its outcome. The error is compared as a whole, so the wording of the
// messages is fixed here too.
struct ReadCase {
    std::string reason;
    std::string filter;  // the filter object of a request whose other members are valid
    std::string error;   // empty: the request reads
};

TEST(TrackPageArgsWire, ReadsStrictly) {
    // Each case differs from one small valid filter in a single point, so the error can be traced
    // to that point. With ratingMin -1 the u8 range of 0 to 255 is what refuses the number, not
    // the documented rating range of 0 to 10.
    const std::vector<ReadCase> cases = {
        {"the smallest filter: nullable members left out",
         R"({"liked":false,"lossless":false,)"
         R"("labelIds":[],"missing":"hide"})",
         ""},
        {"liked is required and named", R"({"lossless":false,"labelIds":[],"missing":"hide"})",
         "missing field `liked`"},
        {"missing-filter strings match exactly, case included",
         R"({"liked":false,"lossless":false,"labelIds":[],"missing":"Hide"})",
         "unknown variant `Hide`, expected one of `hide`, `only`, `include`"},
        {"a negative ratingMin is outside the member's width",
         R"({"liked":false,"lossless":false,"labelIds":[],"missing":"hide","ratingMin":-1})",
         "invalid value: integer `-1`, expected u8"},
        {"unknown keys are skipped",
         R"({"liked":false,"lossless":false,"labelIds":[],"missing":"hide","extra":1})", ""},
    };
    for (const auto& c : cases) {
        // Wraps the filter in an otherwise valid request, so an error can come from the filter
        // alone.
        const std::string text =
            R"({"filter":)" + c.filter + R"(,"sort":"artist","dir":"asc","offset":0,"limit":1})";
        auto read = wire::read_json_text<TrackPageArgs>(text);
        // A successful read is mapped to an empty string, which lets one comparison serve both the
        // accepted and the refused cases.
        EXPECT_EQ(read ? std::string() : read.error(), c.error) << c.reason;
    }
    auto capitalised = wire::read_json_text<TrackPageArgs>(
        R"({"filter":{"liked":false,"lossless":false,"labelIds":[],"missing":"hide"},)"
        R"("sort":"Artist","dir":"ASC","offset":0,"limit":1})");
    EXPECT_FALSE(capitalised) << "sort and direction strings are lowercase";
}

TEST(TrackPageArgsWire, DescribesItselfToTheRegistry) {
    // A fresh registry holds only what registering TrackPageArgs brings in.
    wire::TypeRegistry registry;
    EXPECT_EQ(wire::describe(wire::register_type<TrackPageArgs>(registry)),
              "zuno_lib::domain::TrackPageArgs");
    // rating_min belongs to the filter type and Include to an enum, so the descriptions of all
    // registered types are joined before searching. The checks then don't depend on the order of
    // registration.
    std::string printed;
    for (const auto& id : registry.order())
        printed += wire::describe(*registry.find(id));
    // The line break and indentation are part of the searched text, so the docs line has to follow
    // its member directly.
    EXPECT_NE(printed.find("rating_min (wire \"ratingMin\"): optional u8, nullable\n"
                           "      docs \" Lowest rating in half stars (`0..=10`).\""),
              std::string::npos)
        << printed;
    // The double backslash stands for a backslash and an n in the output: a line break inside a
    // doc text is printed escaped.
    EXPECT_NE(printed.find("docs \" Search box text. Understands `artist:`, `album:`, `genre:`, "
                           "`year:`, `is:liked`,\\n `is:lossless`, `rating:` and `label:`.\""),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Include (wire \"include\")\n"), std::string::npos) << printed;
}

}  // namespace
}  // namespace zuno::domain
