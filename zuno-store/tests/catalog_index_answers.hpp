/*
 * Compares two stores on one library file, so that the answers of the catalogue index can be
 * proved against those of the SQL statements. A test picks its inputs with days_of_plays and
 * ids_through, then calls expect_same_answers for unfiltered pages, lists and cards, and
 * expect_same_filtered_pages for text filters. The calls read only, and both stores must see the
 * same commits while they run, or the answers differ for no fault of the index. Value mismatches
 * are recorded and the comparison goes on, while a store error is thrown by must.
 */
#pragma once
// Every answer the catalogue index gives, compared between a store whose index is current and a
// store on the same file whose index never started (its functions run the statements).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "index/snapshot_pages.hpp"
#include "store_test_support.hpp"
#include "zuno/store/album_store.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/genres_list.hpp"
#include "zuno/store/home_store.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/years_list.hpp"

namespace zuno::store::testing {

using domain::AlbumSortDto;
using domain::ArtistSortDto;
using domain::SortDirDto;

// Gives the value or throws with `what` in front of the error. It has to throw because the ASSERT
// macros return from void functions only, and this one returns a value; GoogleTest by default
// reports the exception as a failure of the test.
template <class T>
inline T must(std::expected<T, StoreError> value, const std::string& what) {
    if (!value)
        throw std::runtime_error(what + ": " + value.error().debug());
    return std::move(*value);
}

// Every answer of the index on both stores; `card_ids` are the albums and artists whose single
// cards and album lists are compared.
inline void expect_same_answers(const Store& ours, const Store& reference,
                                const std::vector<std::int64_t>& card_ids,
                                const std::vector<std::int64_t>& offsets,
                                const std::vector<std::int64_t>& nows, const std::string& step) {
    // Adds the step to each failure reported below, so a test that calls this after several writes
    // shows which one broke the answers.
    SCOPED_TRACE(step);
    for (const std::int64_t now : nows) {
        // The cutoffs are the moment itself, one day earlier (86,400,000 ms) and 0.
        for (const std::int64_t cutoff : {now, now - 86'400'000, std::int64_t{0}})
            for (const std::int64_t limit : {1, 20, 600})
                EXPECT_EQ(must(rediscover_albums(ours, cutoff, limit), "rediscover"),
                          must(rediscover_albums(reference, cutoff, limit), "rediscover"))
                    << "cutoff " << cutoff << " limit " << limit;
        for (const std::int64_t limit : {2, 500})
            EXPECT_EQ(must(on_this_day_albums(ours, now, limit), "on this day"),
                      must(on_this_day_albums(reference, now, limit), "on this day"))
                << "now " << now << " limit " << limit;
    }
    // The loop casts each number from 0 through LikedAt to a sort, so a sort placed after LikedAt
    // in the enum would not be compared until this bound is moved. Each sort makes 2 directions x
    // 2 liked states x 2 limits = 8 queries per offset, on each store.
    for (int sort = 0; sort <= static_cast<int>(AlbumSortDto::LikedAt); ++sort)
        for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc})
            for (const bool liked : {false, true})
                for (const std::int64_t offset : offsets)
                    for (const std::int64_t limit : {3, 500}) {
                        AlbumQuery query;
                        query.sort = static_cast<AlbumSortDto>(sort);
                        query.dir = dir;
                        query.liked = liked;
                        query.offset = offset;
                        query.limit = limit;
                        // Names the whole combination, as the loops would otherwise leave a
                        // failure without its query. It also serves as the text of a thrown store
                        // error.
                        const auto what = "albums sort " + std::to_string(sort) + " dir " +
                                          std::to_string(static_cast<int>(dir)) + " liked " +
                                          std::to_string(liked) + " offset " +
                                          std::to_string(offset) + " limit " +
                                          std::to_string(limit);
                        const auto got = must(list_albums(ours, query), what);
                        const auto want = must(list_albums(reference, query), what);
                        // Rows and total are compared apart: a page can hold the right rows while
                        // the count for the whole list is wrong.
                        EXPECT_EQ(got.rows, want.rows) << what;
                        EXPECT_EQ(got.total, want.total) << what;
                    }
    // As for albums, but with the one limit of 500; the offsets alone move the page.
    for (int sort = 0; sort <= static_cast<int>(ArtistSortDto::LikedAt); ++sort)
        for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc})
            for (const bool liked : {false, true})
                for (const std::int64_t offset : offsets) {
                    ArtistQuery query;
                    query.sort = static_cast<ArtistSortDto>(sort);
                    query.dir = dir;
                    query.liked = liked;
                    query.offset = offset;
                    query.limit = 500;
                    const auto what = "artists sort " + std::to_string(sort) + " dir " +
                                      std::to_string(static_cast<int>(dir)) + " liked " +
                                      std::to_string(liked) + " offset " + std::to_string(offset);
                    const auto got = must(list_artists(ours, query), what);
                    const auto want = must(list_artists(reference, query), what);
                    EXPECT_EQ(got.rows, want.rows) << what;
                    EXPECT_EQ(got.total, want.total) << what;
                }
    EXPECT_EQ(must(list_genres(ours), "genres"), must(list_genres(reference), "genres"));
    EXPECT_EQ(must(list_years(ours), "years"), must(list_years(reference), "years"));
    EXPECT_EQ(must(library_totals(ours), "totals"), must(library_totals(reference), "totals"));
    EXPECT_EQ(must(favorite_counts(ours), "likes"), must(favorite_counts(reference), "likes"));
    EXPECT_EQ(must(select_library_roots(ours), "roots"),
              must(select_library_roots(reference), "roots"));
    // The same ids are tried as albums and as artists, whichever of them exist. must accepts no
    // error, so an id without a row has to be answered with a value on both stores, and those
    // values must be equal.
    for (const std::int64_t id : card_ids) {
        EXPECT_EQ(must(fetch_album_row(ours, id), "album card"),
                  must(fetch_album_row(reference, id), "album card"))
            << "album " << id;
        EXPECT_EQ(must(artist_row_by_id(ours, id), "artist card"),
                  must(artist_row_by_id(reference, id), "artist card"))
            << "artist " << id;
        EXPECT_EQ(must(artist_albums(ours, id), "artist albums"),
                  must(artist_albums(reference, id), "artist albums"))
            << "artist " << id;
    }
}

// The albums and artists pages filtered by each of `texts`, on both stores: every sort in both
// directions, every sort of the liked rows, and a short page a few rows in (the filter keeps
// rows of the orders the unfiltered answers prove). While the index of `ours` is current it
// must answer each text itself (none holds a NUL byte), with the same rows.
inline void expect_same_filtered_pages(const Store& ours, const Store& reference,
                                       const std::vector<std::string>& texts,
                                       const std::string& step) {
    SCOPED_TRACE(step);
    // Taken once, before the loops, so that the direct answers below come from one state of the
    // index. It is null when `ours` has no index or its index is behind; then only the two stores
    // are compared.
    const auto snapshot = ours.index ? ours.index->current() : nullptr;
    struct Shape {
        SortDirDto dir;
        bool liked;
        std::int64_t offset, limit;
    };
    // The last shape skips two rows and takes three, so it shows rows 3 to 5 of the filtered order
    // and tests that the offset counts filtered rows.
    const Shape shapes[] = {{SortDirDto::Asc, false, 0, 500},
                            {SortDirDto::Desc, false, 0, 500},
                            {SortDirDto::Asc, true, 0, 500},
                            {SortDirDto::Desc, false, 2, 3}};
    // Serves both albums and artists: the caller passes the store's list function and the index's
    // page function for the same query type.
    const auto compare = [&](const auto& query, auto list, auto from_index, const char* kind,
                             const std::string& what) {
        const auto got = must(list(ours, query), what);
        const auto want = must(list(reference, query), what);
        EXPECT_EQ(got.rows, want.rows) << kind << " " << what;
        EXPECT_EQ(got.total, want.total) << kind << " " << what;
        if (!snapshot)
            return;
        // Asks the index without going through the store. The store's list functions can also run
        // the statements, so equal rows alone would not show that the index had answered the text.
        const auto direct = from_index(*snapshot, query);
        // This ASSERT leaves only the lambda, so the remaining sorts, shapes and texts are still
        // compared after a declined one.
        ASSERT_TRUE(direct) << "the index declined " << kind << " " << what;
        EXPECT_EQ(direct->rows, want.rows) << "index " << kind << " " << what;
        EXPECT_EQ(direct->total, want.total) << "index " << kind << " " << what;
    };
    for (const auto& text : texts)
        for (const auto& shape : shapes) {
            const auto what =
                "\"" + text + "\" dir " + std::to_string(static_cast<int>(shape.dir)) + " liked " +
                std::to_string(shape.liked) + " offset " + std::to_string(shape.offset) +
                " limit " + std::to_string(shape.limit);
            // Up to LikedAt, as in the unfiltered comparison. The query is built anew on each
            // turn, so nothing carries over from the last sort.
            for (int sort = 0; sort <= static_cast<int>(AlbumSortDto::LikedAt); ++sort) {
                AlbumQuery query;
                query.text = text;
                query.sort = static_cast<AlbumSortDto>(sort);
                query.dir = shape.dir;
                query.liked = shape.liked;
                query.offset = shape.offset;
                query.limit = shape.limit;
                compare(query, &list_albums, &index::albums_page_from, "albums",
                        "sort " + std::to_string(sort) + " " + what);
            }
            for (int sort = 0; sort <= static_cast<int>(ArtistSortDto::LikedAt); ++sort) {
                ArtistQuery query;
                query.text = text;
                query.sort = static_cast<ArtistSortDto>(sort);
                query.dir = shape.dir;
                query.liked = shape.liked;
                query.offset = shape.offset;
                query.limit = shape.limit;
                compare(query, &list_artists, &index::artists_page_from, "artists",
                        "sort " + std::to_string(sort) + " " + what);
            }
        }
}

// Times of "now" that meet plays on their day: the day of a counted play one and two years on,
// the play's own moment (its year does not count), and a moment no play shares.
inline std::vector<std::int64_t> days_of_plays(const std::filesystem::path& path) {
    auto db = testing::connect(path);
    // One second after the start of 1970, a moment that is there even when the library has no
    // counted play.
    std::vector<std::int64_t> nows = {1'000};
    constexpr std::int64_t kYear = 365LL * 86'400'000;
    for (const auto& text : testing::rows(
             db, "SELECT started_at FROM play_events WHERE counted = 1 ORDER BY id LIMIT 4"))
        for (const std::int64_t years : {0, 1, 2})
            nows.push_back(std::stoll(text) + years * kYear);
    return nows;
}

// The ids from 0 to one past `last`, for a small library's cards.
inline std::vector<std::int64_t> ids_through(std::int64_t last) {
    std::vector<std::int64_t> ids;
    // For `last` = 3 this gives 0, 1, 2, 3 and 4. The two ends are meant to match no row, so the
    // cards of unknown ids are compared as well.
    for (std::int64_t id = 0; id <= last + 1; ++id)
        ids.push_back(id);
    return ids;
}

}  // namespace zuno::store::testing
