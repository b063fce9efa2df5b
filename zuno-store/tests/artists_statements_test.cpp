// The artists screen's statement texts, pinned: ten page forms (name and tracks in both
// directions, with and without the liked join, and the like time in both directions with it)
// and two count forms. Only fixed pieces go in; the golden file shows every user value as a
// parameter.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "zuno/store/artist_store.hpp"

namespace zuno::store {
namespace {

std::string artists_statement_texts() {
    using domain::ArtistSortDto;
    using domain::SortDirDto;
    std::string out;
    for (const bool liked : {false, true}) {
        for (const auto sort :
             {ArtistSortDto::Name, ArtistSortDto::Tracks, ArtistSortDto::LikedAt}) {
            if (sort == ArtistSortDto::LikedAt && !liked) {
                continue;  // the name order: no form of its own
            }
            for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc}) {
                out += "-- page: sort " + std::to_string(static_cast<int>(sort)) + ", " +
                       (dir == SortDirDto::Asc ? "asc" : "desc") + (liked ? ", liked" : "") + "\n" +
                       artists_page_sql(sort, dir, liked) + ";\n\n";
            }
        }
        out += std::string("-- count") + (liked ? ", liked" : "") + "\n" +
               artists_count_sql(liked) + ";\n\n";
    }
    return out;
}

TEST(ArtistsStatements, TheTwelveTextsMatchTheGoldenFile) {
    const std::string path = "tests/golden/artists_statements.sql";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream golden;
    golden << file.rdbuf();
    const std::string texts = artists_statement_texts();
    if (texts != golden.str()) {
        const std::string written = ::testing::TempDir() + "artists_statements.sql";
        std::ofstream(written) << texts;
        ADD_FAILURE() << "the texts differ from " << path << "; they are written to " << written;
    }
}

TEST(ArtistsStatements, LikeTimeWithoutTheLikedJoinIsTheNameOrder) {
    for (const auto dir : {domain::SortDirDto::Asc, domain::SortDirDto::Desc}) {
        EXPECT_EQ(artists_page_sql(domain::ArtistSortDto::LikedAt, dir, false),
                  artists_page_sql(domain::ArtistSortDto::Name, dir, false));
    }
}

}  // namespace
}  // namespace zuno::store
