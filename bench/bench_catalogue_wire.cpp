// The track list's IPC cost: writing a full page of 500 rows (time and bytes, for typical names
// and with every text at the 160-byte cut, against the 1 MB an answer is budgeted for), and
// reading the request of a page as its argument arrives (a parsed object). Goal: a page is
// written in under 3 ms. The load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <string>

#include "zuno/domain/track_page.hpp"
#include "zuno/domain/track_page_args.hpp"

namespace {

using zuno::domain::TrackPageDto;
using zuno::domain::TrackRowDto;

constexpr std::size_t kPageRows = 500;
constexpr double kAnswerBudgetBytes = 1'000'000.0;

std::string text_of(std::size_t bytes, char fill) {
    return std::string(bytes, fill);
}

TrackRowDto typical_row(std::size_t i) {
    TrackRowDto row;
    row.id = static_cast<std::int64_t>(100'000 + i);
    row.title = "Song number " + std::to_string(i) + " (Remastered)";
    row.artist = "The Example Band";
    row.album = "An Album Title of Usual Length";
    row.album_artist = "The Example Band";
    row.genre = "Alternative Rock";
    row.year = 1994;
    row.track_num = static_cast<std::int32_t>(i % 14 + 1);
    row.track_total = 14;
    row.disc_num = 1;
    row.duration_ms = 215'000 + static_cast<std::int64_t>(i);
    row.cover_hash = "0123456789abcdef0123456789abcdef";
    row.codec = "flac";
    row.lossless = true;
    row.liked = i % 7 == 0;
    row.rating = i % 3 == 0 ? std::optional<std::int32_t>(8) : std::nullopt;
    row.added_at = 1'700'000'000'000 + static_cast<std::int64_t>(i);
    return row;
}

// Every free text at the 160-byte cut the store applies (the cover hash keeps its 32).
TrackRowDto longest_row(std::size_t i) {
    TrackRowDto row = typical_row(i);
    row.title = text_of(160, 't');
    row.artist = text_of(160, 'a');
    row.album = text_of(160, 'b');
    row.album_artist = text_of(160, 'c');
    row.genre = text_of(160, 'g');
    row.codec = text_of(160, 'k');
    return row;
}

template <TrackRowDto (*Make)(std::size_t)>
void BM_WriteTrackPage(benchmark::State& state) {
    TrackPageDto page;
    for (std::size_t i = 0; i < kPageRows; ++i) {
        page.rows.push_back(Make(i));
    }
    page.total = 48'000;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = zuno::domain::wire::write_json(page);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["share_of_1MB"] = static_cast<double>(bytes) / kAnswerBudgetBytes;
}
BENCHMARK(BM_WriteTrackPage<typical_row>)
    ->Name("BM_WriteTrackPage/typical")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTrackPage<longest_row>)
    ->Name("BM_WriteTrackPage/texts_at_160_bytes")
    ->Unit(benchmark::kMillisecond);

void BM_ReadTrackPageArgs(benchmark::State& state) {
    zuno::domain::TrackPageArgs args;
    args.filter.text = "artist:abba year:1976 dancing";
    args.filter.root_id = 3;
    args.filter.folder = zuno::domain::FolderScopeDto{"Pop/70s", true};
    args.filter.genre = "Pop";
    args.filter.year_min = 1970;
    args.filter.year_max = 1979;
    args.filter.liked = true;
    args.filter.lossless = true;
    args.filter.rating_min = 6;
    args.filter.label_ids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    args.filter.missing = zuno::domain::MissingFilterDto::Include;
    args.sort = zuno::domain::TrackSortDto::Relevance;
    args.dir = zuno::domain::SortDirDto::Desc;
    args.offset = 9'500;
    args.limit = 500;
    const auto parsed = nlohmann::json::parse(zuno::domain::wire::write_json(args));
    for (auto _ : state) {
        auto read = zuno::domain::wire::read_json<zuno::domain::TrackPageArgs>(parsed);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadTrackPageArgs)->Unit(benchmark::kMicrosecond);

}  // namespace
