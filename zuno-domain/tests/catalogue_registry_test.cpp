// The catalogue's types as the registry describes them, from the same declarations as their
// JSON, against the golden description in tests/golden/catalogue_types.txt: names, module paths,
// docs, wire names, markers, rename rules and the results the commands answer. After a deliberate
// change, ZUNO_UPDATE_GOLDEN=1 rewrites the file; review its diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/genre_year_rows.hpp"
#include "zuno/domain/home_sections.hpp"
#include "zuno/domain/search_results.hpp"
#include "zuno/domain/track_details.hpp"
#include "zuno/domain/track_page.hpp"
#include "zuno/domain/track_page_args.hpp"

namespace zuno::domain {
namespace {

std::string read_golden(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CatalogueRegistry, DescribesEveryTypeFromItsDeclaration) {
    wire::TypeRegistry registry;
    std::string printed;
    const auto line = [&](const wire::TypeSpec& spec) {
        printed += "= ";
        printed += wire::describe(spec);
        printed += '\n';
    };
    // The catalogue commands' answers and arguments, in the order of those commands; each named
    // type is printed once, where it is first reached.
    line(wire::register_type<TrackRowsResult>(registry));
    line(wire::register_type<TrackPageArgs>(registry));
    line(wire::register_type<TrackPageResult>(registry));
    line(wire::register_type<TrackIdsResult>(registry));
    line(wire::register_type<AlbumPageArgs>(registry));
    line(wire::register_type<AlbumPageResult>(registry));
    line(wire::register_type<AlbumPageDetailResult>(registry));
    line(wire::register_type<ArtistPageArgs>(registry));
    line(wire::register_type<ArtistPageResult>(registry));
    line(wire::register_type<ArtistPageDetailResult>(registry));
    line(wire::register_type<GenreRowsResult>(registry));
    line(wire::register_type<YearRowsResult>(registry));
    line(wire::register_type<SearchResultsResult>(registry));
    line(wire::register_type<ArtistDetailResult>(registry));
    line(wire::register_type<TrackDetailsResult>(registry));
    line(wire::register_type<CoverAccentResult>(registry));
    line(wire::register_type<HomeSectionsResult>(registry));
    for (const auto& id : registry.order()) {
        printed += wire::describe(*registry.find(id));
    }

    const char* path = "tests/golden/catalogue_types.txt";
    if (std::getenv("ZUNO_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << printed;
    }
    const std::string golden = read_golden(path);
    EXPECT_FALSE(golden.empty()) << "the golden file is read from the component folder";
    EXPECT_EQ(printed, golden);

    // The row's doc states why a row is small: two lines, each led by one space.
    const auto* row = registry.find("zuno_lib::domain::TrackRowDto");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->docs.size(), 154u);
    EXPECT_EQ(row->docs.find("\n "), 89u);
}

}  // namespace
}  // namespace zuno::domain
