// The music database's answers and the scoring of their recordings, on a generated search
// answer of about 3 MiB (10 recordings, each with 40 releases, eight long credits and the keys a
// real answer carries beside the ones read). Single calls timed one by one, p50 and p95 in
// milliseconds; the load average is in the header Google Benchmark prints. Goals:
// read_search_answer p95 <= 25 ms; score_recording of one recording with 40 releases and
// 240-character texts p95 <= 0.5 ms; scoring and sorting all ten p95 <= 5 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "percentiles.hpp"
#include "zuno/online/matching/candidate_scoring.hpp"
#include "zuno/online/musicbrainz/recording_answers.hpp"

namespace {

using namespace zuno::online;

// Builds an id in UUID form from a kind and a number, the same in every run: id_of(1, 1) is
// 00000001-0001-4001-8007-00009e3779b1. The widths are minimums, so n must stay small enough for
// twelve hex digits in the last group; the largest used here is 939.
std::string id_of(int kind, int n) {
    return fmt::format("{:08x}-{:04x}-4{:03x}-8{:03x}-{:012x}", kind, n % 0x10000, n % 0x1000,
                       (n * 7) % 0x1000, static_cast<long long>(n) * 2654435761LL);
}

// Steps through the list by 5, which shares no factor with 12, so all twelve words come before one
// repeats: seed 0 starts "night stone velvet echo". Seeds 12 apart give the same text. The loop
// overshoots and resize cuts to the exact length, perhaps inside a word. The words are plain ASCII
// without quotes, so they go into JSON unescaped.
std::string words(int seed, std::size_t chars) {
    static const char* const kWords[] = {"night", "river", "silver", "echo", "garden", "stone",
                                         "light", "ocean", "before", "dawn", "velvet", "road"};
    std::string out;
    for (int i = 0; out.size() < chars; ++i)
        out += std::string(out.empty() ? "" : " ") + kWords[(seed + i * 5) % 12];
    out.resize(chars);
    return out;
}

// Joins the JSON by hand, level by level, with a comma before every element but the first. Doubled
// braces in the format strings come out as single ones. The count of 10 in the head must follow
// the loop's bound.
std::string generated_search_answer() {
    std::string body =
        R"({"created":"2026-01-01T00:00:00.000Z","count":10,"offset":0,"recordings":[)";
    for (int r = 0; r < 10; ++r) {
        body += r == 0 ? "" : ",";
        body += fmt::format(R"({{"id":"{}","score":{},"title":"{}","length":{},"video":null,)",
                            id_of(1, r), 100 - r, words(r, 240), 200000 + r * 1000);
        body += R"("artist-credit":[)";
        for (int c = 0; c < 8; ++c)
            body += fmt::format(
                R"({}{{"name":"{}","joinphrase":" & ","artist":{{"id":"{}","name":"{}","sort-name":"{}","disambiguation":"{}"}}}})",
                c == 0 ? "" : ",", words(c, 200), id_of(2, c), words(c, 200), words(c + 1, 200),
                words(c + 2, 120));
        body += R"(],"releases":[)";
        // Dates run from 1990 to 2019 and start again at rel 30; track counts cycle from 10 to 14.
        // The query's year 2001 meets only rel 11, whose count is 11, so no release agrees with
        // both its year and its total of 12. The id r * 100 + rel stays unique across recordings,
        // as rel is below 100.
        for (int rel = 0; rel < 40; ++rel) {
            body += rel == 0 ? "" : ",";
            body += fmt::format(
                R"({{"id":"{}","status-id":"{}","count":1,"title":"{}","status":"Official","date":"{}-05-01","country":"XW","track-count":{},)",
                id_of(3, r * 100 + rel), id_of(4, rel), fmt::format("{} {}", words(rel, 190), rel),
                1990 + rel % 30, 10 + rel % 5);
            body += fmt::format(
                R"("release-group":{{"id":"{}","type-id":"{}","primary-type":"Album","title":"{}","secondary-types":["Compilation"]}},)",
                id_of(5, rel), id_of(6, rel), words(rel + 3, 200));
            body +=
                R"("release-events":[{"date":"2001-05-01","area":{"id":"525d4e18-3d00-31b9-a58b-a146a916de8f","name":"[Worldwide]","iso-3166-1-codes":["XW"]}}],)";
            body += R"("media":[)";
            for (int m = 0; m < 2; ++m) {
                body += fmt::format(
                    R"({}{{"position":{},"format":"CD","track-count":{},"track-offset":3,"track":[)",
                    m == 0 ? "" : ",", m + 1, 12);
                // Most of the answer's size comes from here: 10 recordings x 40 releases x 2 media
                // x 23 tracks are 18,400 entries of nearly 150 bytes.
                for (int t = 0; t < 23; ++t)
                    body += fmt::format(R"({}{{"id":"{}","number":"{}","title":"{}","length":{}}})",
                                        t == 0 ? "" : ",", id_of(7, t), t + 1, words(t, 60),
                                        180000 + t);
                body += "]}";
            }
            body += "]}";
        }
        body += R"(],"tags":[)";
        for (int tag = 0; tag < 130; ++tag)
            body += fmt::format(R"({}{{"count":{},"name":"{}"}})", tag == 0 ? "" : ",", tag,
                                words(tag, 24));
        body += "]}";
    }
    return body + "]}";
}

// Generated on the first call and kept, so the three benchmarks read the same bytes.
const std::string& answer() {
    static const std::string body = generated_search_answer();
    return body;
}

// The texts come from the same generator as the answer, so they overlap with it: the title equals
// that of recording 0, the artist starts like credit 1 and the album like release 2. The length of
// 200,500 ms lies 500 ms from both recording 0 and recording 1.
MatchQuery long_query() {
    return MatchQuery{.title = words(0, 240),
                      .artist = words(1, 240),
                      .album = words(2, 240),
                      .duration_ms = 200500,
                      .track_total = 12,
                      .year = 2001};
}

void BM_ReadSearchAnswer(benchmark::State& state) {
    zuno::bench::Percentiles times;
    std::size_t read = 0;
    for (auto _ : state) {
        times.time([&] {
            auto recordings = read_search_answer(answer());
            // A refused answer shows as 0 in the recordings counter and not as an error, so read
            // the times together with that counter.
            read = recordings ? recordings->size() : 0;
            benchmark::DoNotOptimize(recordings);
        });
    }
    times.report(state);
    state.counters["answer_MiB"] = static_cast<double>(answer().size()) / (1024.0 * 1024.0);
    state.counters["recordings"] = static_cast<double>(read);
}
BENCHMARK(BM_ReadSearchAnswer)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ScoreOneRecording(benchmark::State& state) {
    // Read before the loop, so parsing is not part of the scoring time; value() throws if the
    // answer is refused.
    const auto recordings = read_search_answer(answer()).value();
    const MatchQuery query = long_query();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] { benchmark::DoNotOptimize(score_recording(query, recordings.front())); });
    }
    times.report(state);
    state.counters["releases"] = static_cast<double>(recordings.front().releases.size());
}
BENCHMARK(BM_ScoreOneRecording)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ScoreAndSortAll(benchmark::State& state) {
    const auto recordings = read_search_answer(answer()).value();
    const MatchQuery query = long_query();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            // The vector is made anew inside the timed call, so its growth counts too. Recordings
            // for which the scoring gives no candidate are left out before the sort.
            std::vector<RecordingCandidate> candidates;
            for (const auto& recording : recordings) {
                if (auto candidate = score_recording(query, recording))
                    candidates.push_back(std::move(*candidate));
            }
            sort_candidates_by_score(candidates);
            benchmark::DoNotOptimize(candidates);
        });
    }
    times.report(state);
}
BENCHMARK(BM_ScoreAndSortAll)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
