/*
 * Tries the helpers that turn Wikidata and Wikimedia Commons answers into an artist's picture and
 * its credit, on texts and JSON built in place. The tests cover the steps of that path: checking
 * an id, taking a file title from a claim, reading the licence and credit of the file, and
 * cleaning the HTML in them. The Commons test keeps two outcomes apart: an answer that cannot be
 * read is an error, while a readable one without a usable licence is an empty result. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/online/artistinfo/artist_info_client.hpp"
#include "zuno/online/artistinfo/wiki_helpers.hpp"

namespace zuno::online {
namespace {

using Json = nlohmann::json;

TEST(CommonsImageTitle, AcceptsOnlyPictureTitlesSafeForAnAddress) {
    // The ending is part of the count, so this stem is the longest that passes with ".png"; the
    // next row adds one letter and is refused.
    const std::string long_stem(236, 'a');  // 236 + ".png" = 240 characters
    const std::string accented_stem(236, 'x');
    // The titles are std::string so that rows can be put together from a stem and an ending. The
    // row with six accented letters has 230 + 6 + 4 = 240 characters but 246 bytes, as each é
    // takes two in UTF-8. It passes only if characters are counted.
    const struct {
        std::string title;
        bool accepted;
        const char* reason;
    } cases[] = {
        {"Jane Doe.JPG", true, "capital ending"},
        {"Jane Doe 2019.jpeg", true, "the long JPEG ending"},
        {"Banda (ao vivo), 'Rio'.webp", true, "spaces, quotes and punctuation pass"},
        {"Jane.gif", false, "a GIF is no accepted picture"},
        {"Jane.svg", false, "nor an SVG"},
        {"Jane/Doe.jpg", false, "a slash would change the path"},
        {":Jane.jpg", false, "a leading colon"},
        {"Jane?.jpg", false, "a question mark would start a query"},
        {"Jane#1.jpg", false, "a hash would start a fragment"},
        {"Jane%20.jpg", false, "a percent sign"},
        {"Jane\x7f.jpg", false, "DEL is a control character"},
        {"Jane\u0085.jpg", false, "a C1 control character"},
        {"Jane\t.jpg", false, "a tab"},
        {long_stem + ".png", true, "240 characters"},
        {long_stem + "a.png", false, "241 characters"},
        {std::string(230, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.png", true,
         "240 characters in more than 240 bytes: characters count, not bytes"},
        {".png", true, "four bytes, all ending"},
        {"png", false, "shorter than four bytes"},
        {"", false, "empty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commons_image_title(c.title), c.accepted) << c.reason;
    }
}

TEST(HtmlToText, DropsTagsAndDecodesTheListedEntitiesOnce) {
    // Tags have to go before entities are decoded, or the "<b>" made from "&lt;b&gt;" would be
    // dropped as a tag. Each tag leaves a blank, so "<p>a</p><p>b</p>" becomes " a  b " and then
    // "a b" instead of "ab". Decoding is a single pass: "&amp;lt;" ends as "&lt;" and not as "<".
    const struct {
        std::string html;
        std::string text;
        const char* reason;
    } cases[] = {
        {"<a href=\"https://x/User:Jane\">Jane</a> &amp;amp; Co", "Jane &amp; Co",
         "tags become spaces the cleaning folds; &amp;amp; is decoded once"},
        {"1 > 0", "1 > 0", "a lone '>' outside a tag stays"},
        {"Jane <span class=\"x\"", "Jane", "an unclosed tag drops the rest"},
        {"Jane&#8217;s", "Jane&#8217;s", "numeric entities other than &#39; stay"},
        {"&lt;b&gt; &quot;J&quot; &#39;D&apos;&nbsp;X", "<b> \"J\" 'D' X",
         "each listed entity, in order"},
        {"&amp;lt;", "&lt;", "the escaped entity is not decoded a second time"},
        {"<p>a</p><p>b</p>", "a b", "tags between words"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(html_to_text(c.html), c.text) << c.reason;
    }
    // The tags go first and the cut comes after. Cut first, the text would spend three of its 80
    // characters on "<b>" and leave only 77 letters. A credit may be longer, up to 200 characters.
    EXPECT_EQ(clean_license_text("<b>" + std::string(100, 'L') + "</b>"), std::string(80, 'L'));
    EXPECT_EQ(clean_credit_text(std::string(300, 'C')), std::string(200, 'C'));
}

TEST(PickWikiLanguage, PortugueseFirstOnlyForPortugueseInterfaces) {
    const struct {
        const char* language;
        // The order is part of the result, since vectors compare element by element: "pt" has to
        // stand before "en". English is in each expected list.
        std::vector<std::string> languages;
        const char* reason;
    } cases[] = {
        {"pt-BR", {"pt", "en"}, "Brazilian Portuguese"},
        {"PT", {"pt", "en"}, "capitals are lowered"},
        {"en", {"en"}, "English"},
        {"p", {"en"}, "one character"},
        {"", {"en"}, "empty"},
        {"de", {"en"}, "any other language"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pick_wiki_language(c.language), c.languages) << c.reason;
    }
}

TEST(ClaimImageFile, ReadsTheValueOfTheMainSnak) {
    // In the first case the braces build {"mainsnak": {"datavalue": {"value": "Jane.jpg"}}}. The
    // other cases break one thing each: the title, the type of the value, a level on the way, or
    // the claim itself. All of them must give no file instead of an exception.
    const struct {
        Json claim;
        std::optional<std::string> file;
        const char* reason;
    } cases[] = {
        {{{"mainsnak", {{"datavalue", {{"value", "Jane.jpg"}}}}}}, "Jane.jpg", "the file"},
        {{{"mainsnak", {{"datavalue", {{"value", "Jane.tif"}}}}}},
         std::nullopt,
         "a title the check refuses"},
        {{{"mainsnak", {{"datavalue", {{"value", 5}}}}}}, std::nullopt, "a value not a text"},
        {{{"mainsnak", {{"datavalue", "Jane.jpg"}}}}, std::nullopt, "a level that is no object"},
        {Json::array(), std::nullopt, "not an object"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(claim_image_file(c.claim), c.file) << c.reason;
    }
}

// Wraps the metadata as the first image of the first page: query, pages[0], imageinfo[0],
// extmetadata. Json::array is spelled out because nlohmann turns a braced list of key and value
// pairs into an object.
Json commons_answer(Json extmetadata) {
    return {{"query",
             {{"pages",
               Json::array({{{"imageinfo", Json::array({{{"extmetadata", extmetadata}}})}}})}}}};
}

TEST(ReadCommonsMeta, TakesTheLicenceAndCreditOfTheFirstImage) {
    const Json licensed = {{"LicenseShortName", {{"value", "CC BY-SA 4.0"}}},
                           {"Artist", {{"value", "<a href=\"x\">Jane</a>"}}}};
    // The result has two layers: the outer one says whether the answer could be read, the inner
    // one whether it gave a photo. Both are asserted before **photo takes the value out.
    const auto photo = read_commons_meta(commons_answer(licensed).dump(), "Jane.jpg");
    ASSERT_TRUE(photo.has_value());
    ASSERT_TRUE(photo->has_value());
    // The file name comes from the second argument, as the answer built above does not hold it.
    // The credit has lost its link tag.
    EXPECT_EQ(**photo,
              (CommonsPhoto{.file = "Jane.jpg", .license = "CC BY-SA 4.0", .credit = "Jane"}));

    // Here the credit has nothing left once its tags and blanks are gone. It must come back as no
    // value, not as an empty text, and must not cost the photo its valid licence.
    const Json blank_credit = {{"LicenseShortName", {{"value", "CC0"}}},
                               {"Artist", {{"value", "<span> </span>"}}}};
    const auto uncredited = read_commons_meta(commons_answer(blank_credit).dump(), "J.png");
    ASSERT_TRUE(uncredited.has_value() && uncredited->has_value());
    EXPECT_EQ((*uncredited)->credit, std::nullopt) << "an empty credit still gives the photo";

    // These bodies are all valid JSON, so the outer layer must hold a value and only the photo be
    // absent. A missing credit is accepted above, but a missing licence is not.
    const struct {
        std::string body;
        const char* reason;
    } nothing[] = {
        {commons_answer({{"Artist", {{"value", "Jane"}}}}).dump(), "no licence"},
        {commons_answer({{"LicenseShortName", {{"value", "<i></i>"}}}}).dump(),
         "a licence empty after cleaning"},
        {commons_answer({{"LicenseShortName", "CC0"}}).dump(), "a licence that is no object"},
        {Json{{"query", {{"pages", Json::array()}}}}.dump(), "no page"},
        {Json{{"query", {{"pages", Json::array({{{"imageinfo", Json::array()}}})}}}}.dump(),
         "no image information"},
    };
    for (const auto& c : nothing) {
        const auto read = read_commons_meta(c.body, "J.jpg");
        ASSERT_TRUE(read.has_value()) << c.reason;
        EXPECT_FALSE(read->has_value()) << c.reason;
    }
    // Only the first page counts, even when a later one has a licence.
    Json two_pages = commons_answer({{"Artist", {{"value", "A"}}}});
    // Adds a second page that would give a photo if it stood first. A reader that searched all
    // pages for a licence would return it and fail the next line.
    two_pages["query"]["pages"].push_back(
        {{"imageinfo", Json::array({{{"extmetadata", licensed}}})}});
    EXPECT_FALSE(read_commons_meta(two_pages.dump(), "J.jpg")->has_value());
    // Broken JSON must end as an error of the kind Unreadable, so that a caller can tell it from a
    // file without a licence.
    EXPECT_EQ(read_commons_meta("{not json", "J.jpg").error().kind(), OnlineErrorKind::Unreadable);
}

TEST(WireArtist, RefusesARepeatedKeyOrAWrongType) {
    // The bodies are raw texts because a Json object could not hold a key twice. A repeated key is
    // refused even when the reader has no use for it, as with "x". Null counts as absent for "id"
    // and "name", but not for "relations", which must be an array when it is there.
    const struct {
        const char* body;
        bool readable;
        const char* reason;
    } cases[] = {
        {R"({"id":"x","name":"Jane","relations":[1,"a",{}]})", true,
         "relations hold values of any type"},
        {R"({"id":null,"name":null})", true, "nulls of texts are absent"},
        {R"({"name":"Jane","other":{"deep":[1]}})", true, "other keys are ignored"},
        {R"({"name":"Jane","name":"June"})", false, "a key twice"},
        {R"({"name":"Jane","x":1,"x":2})", false, "any key twice"},
        {R"({"name":5})", false, "a name that is no text"},
        {R"({"id":[]})", false, "an id that is no text"},
        {R"({"name":"Jane","relations":null})", false, "null relations"},
        {R"({"name":"Jane","relations":{}})", false, "relations that are no array"},
        {R"(["name"])", false, "not an object"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(artistinfo::read_wire_artist(c.body).has_value(), c.readable) << c.reason;
    }
}

TEST(WikidataId, IsQThenUpToTwelveDigitsWithoutALeadingZero) {
    // Twelve digits after the Q make the 13 characters of the longest valid id; the case after it
    // has one digit more. The Q must be a capital, and the first digit must not be zero.
    const struct {
        const char* id;
        bool valid;
        const char* reason;
    } cases[] = {
        {"Q1", true, "the shortest"},
        {"Q123456789012", true, "13 characters"},
        {"Q1234567890123", false, "14 characters"},
        {"Q0123", false, "a leading zero"},
        {"Q", false, "no digit"},
        {"q12", false, "a small q"},
        {"Q12a", false, "a letter after the Q"},
        {"", false, "empty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_wikidata_id(c.id), c.valid) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::online
