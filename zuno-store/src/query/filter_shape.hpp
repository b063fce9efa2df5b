#pragma once
// What a list filter asks of a track beyond its text.
#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store::query {

// Whether the filter's only condition (the search text aside) is the missing-track treatment.
inline bool filters_only_by_presence(const domain::TrackFilterDto& f,
                                     const MergedTrackFilter& merged) {
    return !f.root_id && !f.genre && f.label_ids.empty() && merged.label_names.empty() &&
           !merged.year_min && !merged.year_max && !merged.liked && !merged.lossless &&
           !merged.rating;
}

// Whether the filter's folder selects no track: a folder of a root whose path does not
// normalise (its condition is a constant false, which a statement bound to an index cannot plan).
inline bool folder_selects_nothing(const domain::TrackFilterDto& f) {
    return f.root_id && f.folder && !normalize_folder_path(f.folder->rel_path);
}

}  // namespace zuno::store::query
