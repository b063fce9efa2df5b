#pragma once
// The answer of `search` made from its matched tracks: the first few tracks, the album and
// artist groups those tracks form, and the one best match.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/search_results.hpp"
#include "zuno/domain/track.hpp"

namespace zuno::core::catalog {

inline constexpr std::size_t kSearchTrackLimit = 5;  // tracks in the answer
inline constexpr std::size_t kSearchGroupLimit = 6;  // album groups, and artist groups

// `query` is echoed as received; `text` is the trimmed query the tracks were found with;
// `tracks` are in relevance order (most relevant first). Fields are compared with the query in
// lower case, character by character (`lowercase_each_char`), byte for byte.
//
// Groups: an album group per (album title, album artist) in lower case, for tracks with an
// album; an artist group per lower-case artist text, for tracks with one; each group ordered
// by its first track and cut to the first six. Best match, the first rule that applies:
//   1. some track's artist equals the query: that artist group if it is among the six kept,
//      else no best match at all;
//   2. some track's title equals the query: the first such track;
//   3. some track's album equals the query: the group of the first such track if it is among
//      the six kept, else no best match;
//   4. the first track.
// No tracks: no best match and three empty lists.
domain::SearchResults build_search_results(std::string query, std::string_view text,
                                           std::vector<domain::Track> tracks);

// The ranks of the tracks whose whole record the answer for `text` can hold, ascending: the
// first `kSearchTrackLimit`, and the first track whose title equals the text (the best match
// of rule 2). The other tracks give the answer only their title, artist, album, album artist
// and cover, through the groups. `titles` are the tracks' titles in relevance order.
std::vector<std::size_t> search_ranks_shown(std::string_view text,
                                            std::span<const std::string_view> titles);

}  // namespace zuno::core::catalog
