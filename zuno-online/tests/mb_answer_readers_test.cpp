// The answer's two tree readers agree: wherever the document reader gives a tree it is the
// event reader's, and whatever the event reader refuses the document reader refuses too (so
// parse_answer, which falls back to the events, decides every body as the event reader does).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "mb_answer_texts.hpp"
#include "musicbrainz/mb_wire_reading.hpp"

namespace zuno::online {
namespace {

using domain::wire::Value;
using mb_wire::AnswerKind;

// Walks both trees together and stops at the first difference. The kinds are compared first, so
// each accessor below is called on a value of its own kind, and an integer 12 never equals a float
// 12.0.
bool same_tree(const Value& a, const Value& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Bool:
            return a.as_bool() == b.as_bool();
        case Value::Kind::NegInt:
            return a.as_neg_int() == b.as_neg_int();
        case Value::Kind::UInt:
            return a.as_uint() == b.as_uint();
        case Value::Kind::Float:
            // Bit for bit: -0.0 and 0.0 differ.
            return std::bit_cast<std::uint64_t>(a.as_float()) ==
                   std::bit_cast<std::uint64_t>(b.as_float());
        case Value::Kind::String:
            return a.as_string() == b.as_string();
        case Value::Kind::Array: {
            const auto& x = a.as_array();
            const auto& y = b.as_array();
            // Unequal lengths must return here, because the loop runs over x and indexes y.
            if (x.size() != y.size())
                return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!same_tree(x[i], y[i]))
                    return false;
            return true;
        }
        case Value::Kind::Object: {
            const auto& x = a.as_object();
            const auto& y = b.as_object();
            if (x.size() != y.size())
                return false;
            // Members are compared by position, so the same keys in another order make a different
            // tree. The readers must therefore keep the order of the text.
            for (std::size_t i = 0; i < x.size(); ++i)
                if (x[i].first != y[i].first || !same_tree(x[i].second, y[i].second))
                    return false;
            return true;
        }
    }
    // A kind that no case handles counts as different, so it would show up as a disagreement and
    // not pass unseen.
    return false;
}

// Whether the document reader decided the body; fails the test when the two disagree.
bool readers_agree(const std::string& body, AnswerKind kind, const std::string& what) {
    // The event reader is the reference. When the document reader gives nothing the result is
    // false and the test does not fail, whatever the events said. A tree from the document reader
    // must have an equal one from the events.
    const auto events = mb_wire::parse_answer_by_events(body, kind);
    const auto document = mb_wire::parse_answer_by_document(body, kind);
    if (!document)
        return false;
    EXPECT_TRUE(events.has_value()) << what << ": the document reader read a refused body";
    // The expectation above does not stop the function, so this check is needed before the tree is
    // dereferenced.
    if (events) {
        EXPECT_TRUE(same_tree(*events, *document)) << what << ": the trees differ";
    }
    return true;
}

// Tries the body as both kinds of answer and ignores which reader decided it. A document reader
// that refused everything would pass here, so the tests that look at the result of readers_agree
// are needed beside it.
void expect_agreement(const std::string& body, const std::string& what) {
    readers_agree(body, AnswerKind::Search, what);
    readers_agree(body, AnswerKind::Recording, what);
}

TEST(MbAnswerReaders, TheDocumentReaderDecidesWholeAnswers) {
    const std::string lookup = mb_texts::fixture("lookup_two_credits.json");
    const std::string search = mb_texts::fixture("search_mixed.json");
    ASSERT_FALSE(lookup.empty());
    ASSERT_FALSE(search.empty());
    EXPECT_TRUE(readers_agree(lookup, AnswerKind::Recording, "the lookup fixture"));
    // The search fixture writes a count as -0, which only the event reader tells from 0.
    EXPECT_FALSE(readers_agree(search, AnswerKind::Search, "the search fixture"));
    // Two whole lookups inside one search answer show that the document reader also decides a body
    // of the search kind.
    EXPECT_TRUE(readers_agree(mb_texts::search({lookup, lookup}), AnswerKind::Search, "wrapped"));
}

TEST(MbAnswerReaders, AgreeOnEveryCutFlipAndNesting) {
    const std::string lookup = mb_texts::fixture("lookup_two_credits.json");
    const std::string search = mb_texts::fixture("search_mixed.json");
    for (const std::string* fixture : {&lookup, &search}) {
        // The cut stays below the full size, so each text lacks at least its last byte. The first
        // one is empty.
        for (std::size_t cut = 0; cut < fixture->size(); ++cut)
            expect_agreement(fixture->substr(0, cut), "cut at " + std::to_string(cut));
        for (std::size_t at = 0; at < fixture->size(); ++at) {
            std::string flipped = *fixture;
            // The flipped bit moves with the position: byte 0 has bit 0 changed, byte 9 bit 1,
            // byte 15 bit 7. Some flips leave valid JSON with another digit or letter, others
            // break the syntax or the UTF-8. Each position parses the whole text four times, so a
            // larger fixture makes this loop slower by the square of its size.
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
            expect_agreement(flipped, "bit flipped at " + std::to_string(at));
        }
        // The depths step one at a time across 64 and then go far beyond it. In the second text
        // the brackets already stand inside an object and its array, two levels down, so the two
        // texts reach any given depth at different counts.
        for (std::size_t depth : {62u, 63u, 64u, 65u, 1000u}) {
            const std::string open(depth, '['), close(depth, ']');
            expect_agreement(open + close, "empty arrays " + std::to_string(depth) + " deep");
            expect_agreement("{\"recordings\":[" + open + *fixture + close + "]}",
                             "a recording nested " + std::to_string(depth) + " deep");
        }
    }
}

TEST(MbAnswerReaders, AgreeOnNumbersTextsAndShapes) {
    // Each pair is a label and then a body. Doubled backslashes give JSON escapes for the reader
    // to decode, while \x01 and \xff put the raw byte into the text. No row states whether its
    // body is readable, only that the readers may not contradict each other.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a count written -0 (signed, so refused as a count)",
         mb_texts::recording_with_release("\"track-count\":-0")},
        {"-0 among other members", mb_texts::recording("\"length\":-0")},
        {"a zero", mb_texts::recording_with_release("\"track-count\":0")},
        {"-0.0, a float", mb_texts::recording("\"length\":-0.0")},
        {"12.0 and 1e1", mb_texts::recording("\"length\":12.0,\"x\":1e1")},
        {"the largest unsigned", mb_texts::recording("\"length\":18446744073709551615")},
        {"past the largest unsigned", mb_texts::recording("\"length\":18446744073709551616")},
        {"thirty digits", mb_texts::recording("\"length\":123456789012345678901234567890")},
        {"below the smallest signed", mb_texts::recording("\"length\":-9223372036854775809")},
        {"an overflowing float", mb_texts::recording("\"length\":1e400")},
        {"negative", mb_texts::recording("\"length\":-5")},
        {"\"-0\" inside a text", mb_texts::recording("\"disambiguation\":\"a -0 b\"")},
        {"escapes", mb_texts::recording("\"title\":\"\\u00e9\\n\\\"\\/\\ud83c\\udfb5\"")},
        {"a lone surrogate", mb_texts::recording("\"title\":\"\\ud800\"")},
        {"a raw control character", mb_texts::recording("\"title\":\"a\x01z\"")},
        {"ill-formed UTF-8", mb_texts::recording("\"title\":\"a\xff\"")},
        {"a key twice", mb_texts::recording("\"title\":\"Other\"")},
        {"a listed key with a container value", mb_texts::recording("\"title\":{\"a\":[1]}")},
        {"a list where a record stands", "{\"recordings\":[[1,2],\"x\",null,{}]}"},
        {"a record where a list stands", "{\"recordings\":{\"id\":1}}"},
        {"an array at the top", "[1,2]"},
        {"a scalar at the top", "12"},
        {"empty", ""},
        {"white space only", " \t\r\n"},
        {"white space around", " \n" + mb_texts::recording() + "\r\n\t"},
        {"two values", mb_texts::recording() + mb_texts::recording()},
        {"a trailing letter", mb_texts::recording() + "x"},
        {"NaN", mb_texts::recording("\"length\":NaN")},
        {"a leading zero", mb_texts::recording("\"length\":01")},
    };
    for (const auto& [what, body] : cases)
        expect_agreement(body, what);
}

TEST(MbAnswerReaders, ANegativeZeroIsLeftToTheEventReader) {
    const std::string body = mb_texts::recording_with_release("\"track-count\":-0");
    // The three calls follow the fallback through: the document reader declines the body, the
    // event reader reads it, and parse_answer must hand out the event reader's tree.
    EXPECT_FALSE(mb_wire::parse_answer_by_document(body, AnswerKind::Recording).has_value());
    const auto events = mb_wire::parse_answer_by_events(body, AnswerKind::Recording);
    ASSERT_TRUE(events.has_value());
    const auto tree = mb_wire::parse_answer(body, AnswerKind::Recording);
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE(same_tree(*events, *tree));
    // A date's "-0" is followed by a digit: the document reader keeps it.
    EXPECT_TRUE(
        readers_agree(mb_texts::recording_with_release("\"date\":\"1999-05-01\",\"track-count\":0"),
                      AnswerKind::Recording, "a date and a zero"));
}

}  // namespace
}  // namespace zuno::online
