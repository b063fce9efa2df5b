#pragma once
// The track inspector's answer, made from the three reads of the store: the details row, the
// play statistics and the lyrics sources.
#include <string>
#include <vector>

#include "zuno/domain/track_details.hpp"
#include "zuno/store/track_details.hpp"

namespace zuno::core::catalog {

// The budget of the inspector's single-line texts, in UTF-8 bytes.
inline constexpr std::size_t kDetailsTextBudget = 600;

// Single-line texts through `clean_display_text` at 600 bytes, the comment through
// `clean_comment_text` (null when blank), the path through `display_file_path`; the MusicBrainz
// id only as whether it holds something. Never fails.
domain::TrackDetailsDto build_track_details(store::TrackDetailsRow row,
                                            const store::TrackPlayStats& stats,
                                            std::vector<std::string> lyrics_sources);

}  // namespace zuno::core::catalog
