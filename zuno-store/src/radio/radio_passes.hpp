#pragma once
// The three passes of the radio's picking over the weighted order of its candidates. The first
// artist of a candidate is asked for only where the first pass's per-artist cap needs it, so a
// caller may look it up lazily for the few candidates the passes reach.
#include <cstdint>
#include <expected>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zuno/store/weighted_order.hpp"

namespace zuno::store::radio {

inline constexpr int kRadioArtistCap = 4;

// `ids[i]` and `weights[i]` describe candidate i; `first_artist(i)` gives
// expected<optional<int64>, E>: the candidate's first main artist, or none.
template <class FirstArtist>
auto pick_in_passes(const std::vector<std::int64_t>& ids, const std::vector<double>& weights,
                    const std::unordered_set<std::int64_t>& recent, std::size_t count,
                    RandomSource& random, FirstArtist&& first_artist)
    -> std::expected<std::vector<std::int64_t>,
                     typename std::invoke_result_t<FirstArtist&, std::size_t>::error_type> {
    const auto order = weighted_order(weights, random);
    std::vector<std::int64_t> result;
    std::unordered_set<std::int64_t> picked;
    std::unordered_map<std::int64_t, int> per_artist;
    for (int pass = 1; pass <= 3; ++pass) {
        for (const auto position : order) {
            if (result.size() >= count)
                return result;
            const std::int64_t id = ids[position];
            if (picked.contains(id))
                continue;
            if (pass < 3 && recent.contains(id))
                continue;
            if (pass == 1) {
                // Only the first pass reads the per-artist counts, so only its picks count.
                auto artist = first_artist(position);
                if (!artist)
                    return std::unexpected(artist.error());
                if (*artist) {
                    int& taken = per_artist[**artist];
                    if (taken >= kRadioArtistCap)
                        continue;
                    ++taken;
                }
            }
            picked.insert(id);
            result.push_back(id);
        }
    }
    return result;
}

}  // namespace zuno::store::radio
