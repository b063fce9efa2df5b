/*
 * Folds text for search and compares words by their three-character pieces, so that a misspelt
 * query word can still find its row. `score` folds a row and hands it to `score_folded`, which
 * cuts it into words and rates each query word against the row word that suits it best; one query
 * word without a good match rejects the row. The trigram lists must be sorted and distinct, since
 * `sorted_dice` merges them. A scorer reuses its buffers from row to row, so it can work on only
 * one row at a time. The long query words also become a quoted full-text expression that fetches
 * candidate rows.
 */
#include "zuno/store/search_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "lib/utf8proc/decompose.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store {

namespace {

namespace text = domain::text;

// Applied twice: to the best match of each long query word and to the mean over the query. A score
// of exactly 0.3 passes.
constexpr double kScoreThreshold = 0.3;
// Shared by all the words of a query, so early long words can use it up and leave later ones
// without a term.
constexpr std::size_t kMaxTrigrams = 48;

// The byte offsets at which each character of the text starts, and the end.
std::vector<std::size_t> char_offsets(std::string_view s) {
    std::vector<std::size_t> offsets;
    for (std::size_t pos = 0; pos < s.size(); pos += text::read_code_point(s, pos).length)
        offsets.push_back(pos);
    // With the end included, any three characters are the bytes from offsets[i] to offsets[i + 3]:
    // "abcd" gives 0, 1, 2, 3, 4. An empty text gives the single offset 0.
    offsets.push_back(s.size());
    return offsets;
}

// `dice_coefficient` over two sorted distinct lists.
template <class T>
double sorted_dice(std::span<const T> a, std::span<const T> b) {
    const std::size_t total = a.size() + b.size();
    if (total == 0)
        return 0.0;
    std::size_t common = 0;
    // Steps past the smaller head, or past both when they are equal. {1, 3, 5} and {3, 5, 9} share
    // two entries, so the result is 4 / 6, about 0.67. Unsorted input would miss matches.
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    return 2.0 * static_cast<double>(common) / static_cast<double>(total);
}

}  // namespace

std::string fold_search_text(std::string_view input) {
    // ASCII without NUL is valid, has no decomposition and no combining mark, and lower-cases
    // A-Z alone: the general path would give the same bytes.
    if (std::all_of(input.begin(), input.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte != 0 && byte < 0x80;
        })) {
        std::string out(input);
        for (auto& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    // The order matters: an accented letter can be one code point, and its mark can be dropped
    // only after decomposition has split it off. "É" becomes "E" and a mark, then "E", then "e".
    const std::string valid = text::utf8_lossy(input);
    const std::string decomposed = lib::utf8proc::canonical_decomposition(valid);
    std::string stripped;
    stripped.reserve(decomposed.size());
    for (std::size_t pos = 0; pos < decomposed.size();) {
        const auto step = text::read_code_point(decomposed, pos);
        if (!lib::utf8proc::is_combining_mark(step.code_point))
            stripped.append(decomposed, pos, step.length);
        pos += step.length;
    }
    return text::lowercase_each_char(stripped);
}

std::unordered_set<std::string> word_trigrams(std::string_view word) {
    std::unordered_set<std::string> out;
    const auto offsets = char_offsets(word);
    // Adding 3 to `i`, rather than subtracting it from the unsigned size, keeps short words from
    // wrapping around. "abcd" has five offsets and yields "abc" and "bcd"; "ab" has three and
    // yields nothing.
    for (std::size_t i = 0; i + 3 < offsets.size(); ++i)
        out.emplace(word.substr(offsets[i], offsets[i + 3] - offsets[i]));
    return out;
}

double dice_coefficient(const std::unordered_set<std::string>& a,
                        const std::unordered_set<std::string>& b) {
    const std::size_t total = a.size() + b.size();
    if (total == 0)
        return 0.0;
    // Only the smaller set is walked, which saves lookups and cannot change the count of common
    // entries.
    const auto& small = a.size() <= b.size() ? a : b;
    const auto& large = a.size() <= b.size() ? b : a;
    std::size_t common = 0;
    for (const auto& key : small)
        common += large.count(key);
    return 2.0 * static_cast<double>(common) / static_cast<double>(total);
}

std::optional<double> trigram_row_score(const std::vector<std::string>& query_words,
                                        std::string_view row_text) {
    // Prepares the query words anew on each call; for many rows, one scorer kept across them does
    // that work once.
    return TrigramRowScorer(query_words).score(row_text);
}

// Adds the word's keys behind those already in `keys` and sorts and dedupes only the new part, so
// that several words can share one list. `offsets` is scratch space and is overwritten.
void TrigramRowScorer::append_trigram_keys(std::string_view word, std::vector<std::size_t>& offsets,
                                           std::vector<TrigramKey>& keys) {
    offsets.clear();
    for (std::size_t pos = 0; pos < word.size(); pos += text::read_code_point(word, pos).length)
        offsets.push_back(pos);
    offsets.push_back(word.size());
    // An index, because push_back can move the storage and invalidate an iterator taken here.
    const auto from = keys.size();
    for (std::size_t k = 0; k + 3 < offsets.size(); ++k) {
        const auto trigram = word.substr(offsets[k], offsets[k + 3] - offsets[k]);
        // Three UTF-8 characters take at most 12 bytes, so they fit before the length in the last
        // byte, and the rest stays zero. Comparing keys as numbers need not follow the alphabet;
        // the merge only needs both lists in the same order.
        std::array<char, 16> bytes{};
        std::memcpy(bytes.data(), trigram.data(), std::min<std::size_t>(trigram.size(), 15));
        bytes[15] = static_cast<char>(trigram.size());
        TrigramKey key;
        std::memcpy(&key.first, bytes.data(), 8);
        std::memcpy(&key.second, bytes.data() + 8, 8);
        keys.push_back(key);
    }
    const auto first = keys.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(first, keys.end());
    keys.erase(std::unique(first, keys.end()), keys.end());
}

TrigramRowScorer::TrigramRowScorer(const std::vector<std::string>& query_words) {
    query_.reserve(query_words.size());
    for (const auto& word : query_words) {
        // The words must come already folded, as they are compared byte for byte. Length is
        // counted in characters, not bytes: below three there is no trigram, so such a word is
        // matched as a prefix.
        QueryWord query{word, text::count_code_points(word) < 3, {}};
        if (!query.short_word)
            append_trigram_keys(word, offsets_, query.trigrams);
        query_.push_back(std::move(query));
    }
}

std::optional<double> TrigramRowScorer::score(std::string_view row_text) {
    if (query_.empty())
        return std::nullopt;
    // The folded text's alphanumeric words, as views into `folded_`.
    if (std::all_of(row_text.begin(), row_text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte != 0 && byte < 0x80;
        })) {
        // ASCII without NUL folds to itself with A-Z lowered (as `fold_search_text` does).
        folded_.assign(row_text);
        for (auto& c : folded_)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    } else {
        folded_ = fold_search_text(row_text);
    }
    return score_folded(folded_);
}

// Expects folded text. For the query "abcd" and "ab" against the row "abce", the first shares one
// of two trigrams on each side and scores 0.5, the second is a prefix and scores 1.0, and the row
// gets 0.75.
std::optional<double> TrigramRowScorer::score_folded(std::string_view folded) {
    if (query_.empty())
        return std::nullopt;
    words_.clear();
    std::size_t start = std::string_view::npos;
    for (std::size_t pos = 0; pos < folded.size();) {
        const auto step = text::read_code_point(folded, pos);
        if (text::is_alphanumeric(step.code_point)) {
            if (start == std::string_view::npos)
                start = pos;
        } else if (start != std::string_view::npos) {
            words_.push_back(folded.substr(start, pos - start));
            start = std::string_view::npos;
        }
        pos += step.length;
    }
    // A word that runs to the end of the text has no separator to close it.
    if (start != std::string_view::npos)
        words_.push_back(folded.substr(start));
    trigrams_.clear();
    // Remembers where each row word's keys lie in `trigrams_`, so they are cut at most once, and
    // only if some query word needs them. The ranges are void once `trigrams_` is cleared, so both
    // are reset together.
    made_.assign(words_.size(), std::nullopt);

    double sum = 0.0;
    for (const auto& query : query_) {
        if (query.short_word) {
            const bool prefix = std::any_of(words_.begin(), words_.end(),
                                            [&](auto w) { return w.starts_with(query.text); });
            if (!prefix)
                return std::nullopt;
            sum += 1.0;
            continue;
        }
        double best = 0.0;
        for (std::size_t i = 0; i < words_.size() && best < 1.0; ++i) {
            double score = 1.0;
            // A row word that contains the whole query word scores 1.0 without any trigrams, and
            // that also ends the loop.
            if (words_[i].find(query.text) == std::string_view::npos) {
                if (!made_[i]) {
                    const auto from = trigrams_.size();
                    append_trigram_keys(words_[i], offsets_, trigrams_);
                    made_[i] = std::pair{from, trigrams_.size()};
                }
                const auto [from, to] = *made_[i];
                score =
                    sorted_dice(std::span<const TrigramKey>(query.trigrams),
                                std::span<const TrigramKey>(trigrams_).subspan(from, to - from));
            }
            best = std::max(best, score);
        }
        // One long word without a fair match rejects the row, however well the others do.
        if (best < kScoreThreshold)
            return std::nullopt;
        sum += best;
    }
    const double score = sum / static_cast<double>(query_.size());
    if (score < kScoreThreshold)
        return std::nullopt;
    return score;
}

std::vector<std::string> trigram_match_terms(const std::vector<std::string>& long_words) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> terms;
    for (const auto& word : long_words) {
        const auto offsets = char_offsets(word);
        for (std::size_t i = 0; i + 3 < offsets.size() && seen.size() < kMaxTrigrams; ++i) {
            std::string trigram = word.substr(offsets[i], offsets[i + 3] - offsets[i]);
            // A trigram with a NUL is dropped before it reaches `seen`, so it does not count
            // towards the limit. Repeats are dropped too, and the terms keep the order of first
            // appearance.
            if (trigram.find('\0') != std::string::npos || !seen.insert(trigram).second)
                continue;
            terms.push_back(std::move(trigram));
        }
    }
    return terms;
}

// Quoting makes each trigram a literal string, and a quote inside one is doubled: the word ab"c
// gives "ab""" OR "b""c". Without any term the result is empty, which is not a valid expression to
// run.
std::string trigram_match_expression(const std::vector<std::string>& long_words) {
    std::string expression;
    for (const auto& trigram : trigram_match_terms(long_words)) {
        if (!expression.empty())
            expression += " OR ";
        expression += '"';
        for (char c : trigram) {
            expression += c;
            if (c == '"')
                expression += '"';
        }
        expression += '"';
    }
    return expression;
}

}  // namespace zuno::store
