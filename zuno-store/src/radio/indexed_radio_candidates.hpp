#pragma once
// The radio's weighed candidates from the catalogue index: the present tracks that share a key
// with the profile, ascending by id, each weighed by its counted plays and similarity, as the
// key statements and the present tracks' play counts give them.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "index/track_keys.hpp"
#include "zuno/store/radio.hpp"

namespace zuno::store::radio {

struct WeighedIds {
    std::vector<std::int64_t> ids;
    std::vector<double> weights;
};

// Leaves out the excluded ids and every candidate that weighs 0.
WeighedIds indexed_radio_candidates(const index::TrackKeys& keys, const TasteProfile& profile,
                                    const std::unordered_set<std::int64_t>& excluded);

}  // namespace zuno::store::radio
