// The typo-tolerant fallback's folding and row score against their first, plain form kept here
// as the reference: the fold through the canonical decomposition for every text, and the score
// over hash sets of trigrams made for every text word up front. The faster forms must give the
// same folded bytes and the same double, or no score, for every pair of a generated table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lib/utf8proc/decompose.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/search_text.hpp"

namespace zuno::store {
namespace {

namespace text = domain::text;

std::string reference_fold(std::string_view input) {
    const std::string valid = text::utf8_lossy(input);
    const std::string decomposed = lib::utf8proc::canonical_decomposition(valid);
    std::string stripped;
    for (std::size_t pos = 0; pos < decomposed.size();) {
        const auto step = text::read_code_point(decomposed, pos);
        if (!lib::utf8proc::is_combining_mark(step.code_point))
            stripped.append(decomposed, pos, step.length);
        pos += step.length;
    }
    return text::lowercase_each_char(stripped);
}

std::vector<std::string> reference_words(std::string_view s) {
    std::vector<std::string> words;
    std::string current;
    for (std::size_t pos = 0; pos < s.size();) {
        const auto step = text::read_code_point(s, pos);
        if (text::is_alphanumeric(step.code_point)) {
            current.append(s.substr(pos, step.length));
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            current.clear();
        }
        pos += step.length;
    }
    if (!current.empty())
        words.push_back(std::move(current));
    return words;
}

std::optional<double> reference_score(const std::vector<std::string>& query_words,
                                      std::string_view row_text) {
    if (query_words.empty())
        return std::nullopt;
    const auto text_words = reference_words(reference_fold(row_text));
    std::vector<std::unordered_set<std::string>> text_sets;
    for (const auto& w : text_words)
        text_sets.push_back(word_trigrams(w));
    double sum = 0.0;
    for (const auto& query : query_words) {
        if (text::count_code_points(query) < 3) {
            if (std::none_of(text_words.begin(), text_words.end(),
                             [&](const auto& w) { return w.starts_with(query); }))
                return std::nullopt;
            sum += 1.0;
            continue;
        }
        const auto query_set = word_trigrams(query);
        double best = 0.0;
        for (std::size_t i = 0; i < text_words.size() && best < 1.0; ++i) {
            const double score = text_words[i].find(query) != std::string::npos
                                     ? 1.0
                                     : dice_coefficient(query_set, text_sets[i]);
            best = std::max(best, score);
        }
        if (best < 0.3)
            return std::nullopt;
        sum += best;
    }
    const double score = sum / static_cast<double>(query_words.size());
    if (score < 0.3)
        return std::nullopt;
    return score;
}

TEST(SearchScoreReference, FoldAndScoreEqualTheirPlainForms) {
    // Pieces of texts: ASCII in both cases, accents composed and decomposed, other scripts,
    // digits, punctuation and blanks, a control character and a NUL.
    const std::vector<std::string> pieces = {
        "be",
        "yon",
        "CE",
        "halo",
        "Lo",
        "é",
        "e\xcc\x81",
        "Ñ",
        "ana",
        "Ω",
        "μέ",
        "ß",
        "İ",
        "123",
        "-",
        " ",
        "  ",
        "'",
        "!",
        "\t",
        "qu",
        "ART",
        "istry",
        "x",
        "zzz",
        "ab",
        "ba",
        "ÅNG",
        "ström",
        "ﬁ",
        std::string("a\0b", 3),
        "love",
        "LOVE",
        "o",
    };
    std::mt19937_64 random(77);
    const auto make = [&](std::size_t most) {
        std::string out;
        const auto count = 1 + random() % most;
        for (std::size_t i = 0; i < count; ++i)
            out += pieces[random() % pieces.size()];
        return out;
    };
    std::size_t scored = 0;
    for (int round = 0; round < 4'000; ++round) {
        const auto row = make(12);
        EXPECT_EQ(fold_search_text(row), reference_fold(row)) << row;
        std::vector<std::string> query;
        for (std::size_t i = 0, n = 1 + random() % 3; i < n; ++i) {
            auto word = reference_fold(make(3));
            if (!word.empty())
                query.push_back(word);
        }
        const auto expected = reference_score(query, row);
        const auto got = trigram_row_score(query, row);
        ASSERT_EQ(got.has_value(), expected.has_value()) << row;
        if (got) {
            ++scored;
            EXPECT_EQ(*got, *expected) << row;
        }
    }
    EXPECT_GT(scored, 100u) << "the table reaches the scoring, not only its refusals";
}

// One scorer kept for a query over many rows, as the fallback scores its rows: nothing of one
// row (its words, their trigrams) may carry over into the next one's score, whether it is given
// the text or its folded form.
TEST(SearchScoreReference, AScorerKeptOverManyRowsScoresEachAsAlone) {
    const std::vector<std::string> pieces = {
        "be",   "yon",
        "CE",   "halo",
        "é",    "e\xcc\x81",
        "Ω",    "123",
        "-",    " ",
        "  ",   "qu",
        "ART",  "istry",
        "x",    "zzz",
        "ab",   "ström",
        "love", "LOVE",
        "o",    std::string("a\0b", 3),
    };
    std::mt19937_64 random(78);
    const auto make = [&](std::size_t most) {
        std::string out;
        const auto count = 1 + random() % most;
        for (std::size_t i = 0; i < count; ++i)
            out += pieces[random() % pieces.size()];
        return out;
    };
    std::size_t scored = 0;
    for (int query_round = 0; query_round < 300; ++query_round) {
        std::vector<std::string> query;
        for (std::size_t i = 0, n = random() % 4; i < n; ++i) {
            auto word = reference_fold(make(3));
            if (!word.empty())
                query.push_back(word);
        }
        TrigramRowScorer scorer(query);
        for (int row_round = 0; row_round < 40; ++row_round) {
            // Long rows, short rows and empty ones, one after another.
            const auto row = row_round % 7 == 0 ? std::string() : make(row_round % 2 ? 3 : 14);
            const auto expected = reference_score(query, row);
            const auto got = scorer.score(row);
            ASSERT_EQ(got.has_value(), expected.has_value()) << row;
            if (got) {
                ++scored;
                EXPECT_EQ(*got, *expected) << row;
            }
            // The index hands over the folded text it holds instead of the text.
            const auto from_folded = scorer.score_folded(reference_fold(row));
            ASSERT_EQ(from_folded.has_value(), expected.has_value()) << "folded: " << row;
            if (from_folded) {
                EXPECT_EQ(*from_folded, *expected) << "folded: " << row;
            }
        }
    }
    EXPECT_GT(scored, 100u) << "the rows reach the scoring, not only its refusals";
}

}  // namespace
}  // namespace zuno::store
