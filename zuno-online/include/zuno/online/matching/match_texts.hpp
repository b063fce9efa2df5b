#pragma once
// How alike two texts of a track and a recording are. Every measure works on the comparison
// form of `normalize_for_match` and gives a single-precision number from 0 to 1. Pure functions:
// no locale, no state, the same result on every run.
#include <string>
#include <string_view>
#include <vector>

#include "zuno/online/musicbrainz/mb_records.hpp"

namespace zuno::online {

// The characters read of any text compared; the rest is ignored.
inline constexpr std::size_t kMatchTextChars = 240;

// The comparison form: the first 240 characters lower-cased, accents of the folding table
// taken off, "&" read as the word "and", apostrophes dropped inside words, and every other
// run of non-alphanumeric characters one space. Lower-case words separated by single spaces.
std::string normalize_for_match(std::string_view text);

// 1 - edit distance / longer length, over characters; two empty texts give 1.
float levenshtein_similarity(std::string_view a, std::string_view b);

// The words of a comparison form, sorted by bytes and joined with single spaces.
std::string sorted_tokens(std::string_view normalized);

// The better of the edit similarity of the comparison forms and of their sorted words, so word
// order does not count; 0 when either form is empty.
float text_similarity(std::string_view a, std::string_view b);

// The title without bracketed parts, and cut before its first " - " when the part after it (up
// to any next " - ") names a version: remaster, live, version, mix, edit, mono, stereo, demo
// or radio.
std::string base_title(std::string_view title);

// For track titles, and for an album title against a release title: the text similarity, or
// 0.95 of the similarity of the base titles when that is higher.
float title_similarity(std::string_view a, std::string_view b);

// The first artist of a credit text, in its own letter case: the text before the first credit
// separator (" feat. ", ", ", " & ", ...).
std::string primary_artist(std::string_view artist);

// The local artist text against a recording's credit text and its credit entries.
float artist_similarity(std::string_view local, std::string_view credit_text,
                        const std::vector<MbCredit>& credits);

}  // namespace zuno::online
