#pragma once
// The library radio: tracks that resemble the seeds, drawn at random in proportion to their
// likeness and play count, away from recent plays and from too many tracks of one artist.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/weighted_order.hpp"

namespace zuno::store {

struct RadioRequest {
    std::vector<std::int64_t> seed_ids;
    std::vector<std::int64_t> exclude_ids;  // never chosen
    std::size_t count = 20;
    bool seed_recent = false;  // the ten most recently played tracks join the seeds
};

struct RadioCandidate {
    std::int64_t id = 0;
    std::vector<std::int64_t> artists;  // main artists, in the order SQLite listed them
    std::vector<std::int64_t> genres;
    std::optional<std::int64_t> album_artist;
    std::optional<std::int64_t> album;
    std::optional<std::int64_t> decade;  // year / 10, for a year above 0
    std::int64_t play_count = 0;
};

// The share of the seeds that have each artist, genre, album artist, album and decade.
struct TasteProfile {
    std::unordered_map<std::int64_t, double> artists;
    std::unordered_map<std::int64_t, double> album_artists;
    std::unordered_map<std::int64_t, double> albums;
    std::unordered_map<std::int64_t, double> genres;
    std::unordered_map<std::int64_t, double> decades;
    bool empty() const;
};

TasteProfile taste_profile(const std::vector<RadioCandidate>& seeds);

// 4 × artist + 2 × genre + 2 × album artist + 1 × album + 1 × decade, each the best profile
// weight the candidate shares; between 0 and 10.
double radio_similarity(const TasteProfile& profile, const RadioCandidate& candidate);

// (ln(max(plays, 0) + 1) + 1) × similarity.
double radio_weight(std::int64_t play_count, double similarity);

// Comma-separated decimal ids; pieces that are empty or not an int64 are skipped.
std::vector<std::int64_t> parse_id_list(std::optional<std::string_view> text);

std::unordered_set<std::int64_t> distinct_ids(const std::vector<std::int64_t>& ids);

// The three passes over the weighted order of the candidates (already scored and weighed).
struct WeighedCandidate {
    const RadioCandidate* candidate;
    double weight;
};
std::vector<std::int64_t> pick_radio_tracks(const std::vector<WeighedCandidate>& weighed,
                                            const std::unordered_set<std::int64_t>& recent,
                                            std::size_t count, RandomSource& random);

// Fails with the application error of "DB_RADIO_FAILED".
std::expected<std::vector<std::int64_t>, domain::AppError> choose_radio_tracks(
    const Store& store, const RadioRequest& request);
// The same with a given generator.
std::expected<std::vector<std::int64_t>, domain::AppError> choose_radio_tracks(
    const Store& store, const RadioRequest& request, RandomSource& random);

}  // namespace zuno::store
