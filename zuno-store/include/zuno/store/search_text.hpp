#pragma once
// Text helpers of the typo-tolerant track search: folding, trigram sets and the score of one
// indexed text against the search words.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zuno::store {

// Canonical decomposition, combining marks (Mn, Mc, Me) removed, each character lowercased:
// "Beyoncé" folds to "beyonce".
std::string fold_search_text(std::string_view text);

// The distinct runs of three consecutive characters of a word; empty below three characters.
std::unordered_set<std::string> word_trigrams(std::string_view word);

// Twice the common trigrams over the sum of both set sizes (0 when both are empty).
double dice_coefficient(const std::unordered_set<std::string>& a,
                        const std::unordered_set<std::string>& b);

// The score of one trigram hit: each folded query word must reach 0.3 against the words of the
// folded text, and so must their mean. Nothing when the row fails. `query_words` are folded.
std::optional<double> trigram_row_score(const std::vector<std::string>& query_words,
                                        std::string_view row_text);

// `trigram_row_score` for one list of query words over many rows: the words' trigrams are made
// once, and each row's words and trigrams are kept in buffers reused from row to row. The query
// words must outlive the scorer.
class TrigramRowScorer {
  public:
    explicit TrigramRowScorer(const std::vector<std::string>& query_words);
    std::optional<double> score(std::string_view row_text);
    // The same score for a text already folded (`fold_search_text(row_text)`).
    std::optional<double> score_folded(std::string_view folded);

  private:
    // A trigram's bytes (at most 12: three characters of at most 4 bytes) and its length, packed
    // so that two trigrams are equal exactly when their keys are.
    using TrigramKey = std::pair<std::uint64_t, std::uint64_t>;
    struct QueryWord {
        std::string_view text;
        bool short_word;  // under three characters: a prefix of a text word is enough
        std::vector<TrigramKey> trigrams;  // distinct, sorted
    };
    static void append_trigram_keys(std::string_view word, std::vector<std::size_t>& offsets,
                                    std::vector<TrigramKey>& keys);

    std::vector<QueryWord> query_;
    std::string folded_;
    std::vector<std::string_view> words_;
    // Each text word's distinct sorted trigrams, made the first time a query word needs them:
    // `trigrams_[made_[i].first, made_[i].second)`, or not yet made.
    std::vector<TrigramKey> trigrams_;
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> made_;
    std::vector<std::size_t> offsets_;
};

// The distinct trigrams of the folded long words, in order, at most 48, none holding NUL.
std::vector<std::string> trigram_match_terms(const std::vector<std::string>& long_words);

// The trigram expression of the folded long words: at most 48 distinct trigrams, each quoted,
// joined by " OR "; empty when there is none.
std::string trigram_match_expression(const std::vector<std::string>& long_words);

}  // namespace zuno::store
