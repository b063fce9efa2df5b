#pragma once
// The comparison forms of a text, made once and compared many times: the scoring of one
// recording compares the same local title, artist and album with every release and credit.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/online/musicbrainz/mb_records.hpp"

namespace zuno::online::match_forms {

// A text's comparison form and its sorted words, as characters.
struct TextForm {
    std::u32string normalized;
    std::u32string sorted;
    bool words_in_order = false;  // sorted == normalized
};

TextForm make_text_form(std::string_view text);

// The text's characters (an ill-formed part reads as one U+FFFD).
std::u32string characters_of(std::string_view text);

// The edit distance over characters (insert, delete, substitute one, each costing 1).
std::size_t edit_distance(std::u32string_view a, std::u32string_view b);

float levenshtein_similarity(std::u32string_view a, std::u32string_view b);

// `text_similarity` of the two texts the forms were made of.
float text_similarity(const TextForm& a, const TextForm& b);

// A value `text_similarity` of the two forms never exceeds, from their lengths alone (an edit
// distance is at least the difference of the lengths), computed in the same float operations.
float text_similarity_bound(const TextForm& a, const TextForm& b);

// A title's forms: the whole title and its base title, when that is not blank.
class TitleForm {
  public:
    explicit TitleForm(std::string_view title);
    const TextForm& whole() const { return whole_; }
    bool has_base() const { return has_base_; }
    // The base title is the title itself when nothing was cut from it.
    bool base_is_whole() const { return !base_; }
    const TextForm& base() const { return base_ ? *base_ : whole_; }

  private:
    TextForm whole_;
    std::optional<TextForm> base_;
    bool has_base_ = false;
};

float title_similarity(const TitleForm& a, const TitleForm& b);
// A value `title_similarity` of the two forms never exceeds, from their lengths alone.
float title_similarity_bound(const TitleForm& a, const TitleForm& b);

// The local artist's forms: the whole text and its primary artist.
struct ArtistForm {
    explicit ArtistForm(std::string_view artist);
    TextForm whole;
    TextForm primary;
};

float artist_similarity(const ArtistForm& local, std::string_view credit_text,
                        const std::vector<MbCredit>& credits);

}  // namespace zuno::online::match_forms
