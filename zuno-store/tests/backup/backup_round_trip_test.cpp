// Every document the writer makes reads back equal.
#include <gtest/gtest.h>

#include <random>

#include "backup/json_pull_reader.hpp"
#include "backup/section_readers.hpp"
#include "backup_doc_samples.hpp"
#include "zuno/store/backup/backup_reader.hpp"
#include "zuno/store/backup/backup_writer.hpp"

namespace zuno::store::backup {
namespace {

// Random documents go through the writer and the reader, and must come back equal and give the
// same bytes when written again. A fixed sample makes the trip once, and index lists are read
// directly at the edge of the 64-bit range. The generator draws from one seeded engine, so adding
// or moving a draw changes everything generated after it. It settles the numbers of tracks and
// albums before the sections that point at them, which keeps those indices in range; other links,
// such as folder parents, are left to chance.
class DocGenerator {
  public:
    explicit DocGenerator(std::uint64_t seed) : rng_(seed) {}

    BackupDoc make() {
        BackupDoc doc;
        doc.version = pick(2) == 0 ? 0 : 1;
        doc.created_at_ms = timestamp();
        doc.app_version = text();
        // n is drawn once, in the initialiser; a draw in the condition would give a new limit at
        // each pass. Equal keys overwrite each other, so fewer than n settings may remain.
        for (std::size_t i = 0, n = pick(4); i < n; ++i)
            doc.settings[text()] = free_value(3);
        for (std::size_t i = 0, n = pick(3); i < n; ++i)
            doc.themes.push_back(free_value(3));
        // At least one track and one album, because the later pick(tracks) and pick(albums) need a
        // range that is not empty.
        const std::size_t tracks = 1 + pick(8);
        const std::size_t albums = 1 + pick(4);
        for (std::size_t i = 0; i < tracks; ++i)
            doc.tracks.push_back({maybe_text(), text(), text(), text(), text(), timestamp()});
        // The optional year may be any 64-bit number, not just a plausible one.
        for (std::size_t i = 0; i < albums; ++i)
            doc.albums.push_back(
                {text(), text(), pick(2) ? std::optional(timestamp()) : std::nullopt});
        for (std::size_t i = 0, n = pick(5); i < n; ++i) {
            // The target fields start empty and one of them is filled to match the kind.
            LikeEntry like{static_cast<LikeKind>(pick(3)), {}, {}, {}, timestamp()};
            if (like.kind == LikeKind::Track)
                like.track = pick(tracks);
            else if (like.kind == LikeKind::Album)
                like.album = pick(albums);
            else
                like.artist = text();
            doc.likes.push_back(like);
        }
        // Stars cover the whole byte, 0 to 255, and a track may be rated twice: the reader has to
        // keep both as they are.
        for (std::size_t i = 0, n = pick(5); i < n; ++i)
            doc.ratings.push_back(
                {pick(tracks), static_cast<std::uint8_t>(pick(256)), timestamp()});
        // Field and source are free text here, so a name the export would skip must still survive
        // reading.
        for (std::size_t i = 0, n = pick(4); i < n; ++i)
            doc.overrides.push_back({pick(tracks), text(), free_value(2), text(), timestamp()});
        for (std::size_t i = 0, n = pick(3); i < n; ++i) {
            LabelEntry label{text(), text(), timestamp(), {}, {}};
            for (std::size_t j = 0, m = pick(4); j < m; ++j)
                label.tracks.push_back(pick(tracks));
            for (std::size_t j = 0, m = pick(3); j < m; ++j)
                label.albums.push_back(pick(albums));
            doc.labels.push_back(label);
        }
        // Ids and parents are drawn independently: a parent may name no folder in the document,
        // and must be kept even so.
        for (std::size_t i = 0, n = pick(4); i < n; ++i)
            doc.folders.push_back({folder_id(), text(),
                                   pick(2) ? std::optional(folder_id()) : std::nullopt,
                                   pick(2) == 1});
        for (std::size_t i = 0, n = pick(3); i < n; ++i) {
            PlaylistEntry p{text(),
                            maybe_text(),
                            pick(2) ? std::optional(folder_id()) : std::nullopt,
                            pick(2) == 1,
                            pick(2) == 1,
                            maybe_text(),
                            maybe_text(),
                            timestamp(),
                            timestamp(),
                            {}};
            for (std::size_t j = 0, m = pick(4); j < m; ++j)
                p.items.push_back({pick(tracks), timestamp()});
            doc.playlists.push_back(p);
        }
        for (std::size_t i = 0, n = pick(5); i < n; ++i)
            doc.history.push_back({pick(tracks), timestamp(), timestamp(), pick(2) == 1,
                                   pick(2) == 1, pick(2) == 1, maybe_text()});
        return doc;
    }

  private:
    // Gives 0 to n - 1. n must be at least 1, since 0 - 1 wraps to the largest unsigned value. The
    // standard does not fix the distribution's algorithm, so one seed can give other documents
    // with another standard library.
    std::uint64_t pick(std::uint64_t n) {
        return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_);
    }

    // A third of the draws take an edge value; a uniform draw over 64 bits would practically never
    // hit 0 or INT64_MIN.
    std::int64_t timestamp() {
        static constexpr std::int64_t kEdges[] = {0, -1, INT64_MIN, INT64_MAX, 1'700'000'000'000};
        if (pick(3) == 0)
            return kEdges[pick(std::size(kEdges))];
        return std::uniform_int_distribution<std::int64_t>(INT64_MIN, INT64_MAX)(rng_);
    }

    // pick(UINT32_MAX) ends at UINT32_MAX - 1, so the cast loses nothing; the largest id comes
    // from the other branch.
    std::uint32_t folder_id() {
        return pick(3) == 0 ? UINT32_MAX : static_cast<std::uint32_t>(pick(UINT32_MAX));
    }

    // Joins up to four pieces. Each piece is complete UTF-8, so any joined text is valid too,
    // while quotes, backslashes and control characters force the writer to escape.
    std::string text() {
        static constexpr std::string_view kPieces[] = {
            "",       "a", " ", "\"", "\\",   "\n",           "\x01", "\x1F", "/",
            "Звезда", "🔥", "é", "\t", "\x7F", "\xE2\x80\x8B", "{",    "null"};
        std::string out;
        for (std::size_t i = 0, n = pick(5); i < n; ++i)
            out += kPieces[pick(std::size(kPieces))];
        return out;
    }

    // An absent text and a present but empty one are different values, and the reader must not
    // merge them.
    std::optional<std::string> maybe_text() {
        return pick(2) ? std::optional(text()) : std::nullopt;
    }

    // Cases 6 and 7 are drawn only while depth is above 0, which ends the recursion: free_value(3)
    // nests at most three containers.
    nlohmann::json free_value(int depth) {
        switch (depth > 0 ? pick(8) : pick(6)) {
            case 0:
                return nullptr;
            case 1:
                return pick(2) == 1;
            case 2:
                return static_cast<std::int64_t>(timestamp());
            case 3: {
                static constexpr double kDoubles[] = {1.0, 0.1, -2.5, 1e100, 5e-324, 123456.789};
                return kDoubles[pick(std::size(kDoubles))];
            }
            case 4:
                return text();
            case 5:
                // Too large for a signed 64-bit integer, so it must stay unsigned on the way.
                return UINT64_MAX;
            case 6: {
                auto array = nlohmann::json::array();
                for (std::size_t i = 0, n = pick(4); i < n; ++i)
                    array.push_back(free_value(depth - 1));
                return array;
            }
            default: {
                auto object = nlohmann::json::object();
                for (std::size_t i = 0, n = pick(4); i < n; ++i)
                    object[text()] = free_value(depth - 1);
                return object;
            }
        }
    }

    std::mt19937_64 rng_;
};

TEST(BackupRoundTrip, GeneratedDocumentsReadBackEqual) {
    // The engine runs on through the passes: document i depends on the seed and on all documents
    // before it.
    DocGenerator generate(0x5eed'2026);
    for (int i = 0; i < 300; ++i) {
        const BackupDoc doc = generate.make();
        const std::string bytes = write_backup_json(doc);
        const auto read = read_backup_document(bytes);
        ASSERT_TRUE(read.has_value()) << i << ": " << backup_import_error_text(read.error()) << "\n"
                                      << bytes;
        ASSERT_EQ(*read, doc) << i << ": " << bytes;
        // nlohmann::json counts 1 and 1.0 as equal, so a number that changed its type could pass
        // the comparison above and show up only in the bytes.
        EXPECT_EQ(write_backup_json(*read), bytes) << i << ": the bytes are stable";
    }
}

TEST(BackupRoundTrip, SampleDocumentReadsBackEqual) {
    const BackupDoc doc = testing::sample_backup_doc();
    const auto read = read_backup_document(write_backup_json(doc));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, doc);
}

TEST(BackupSectionReaders, IndicesUpToTheLargestUnsignedValue) {
    const std::pair<const char*, bool> cases[] = {
        {"[0,18446744073709551615]", true},
        {"[18446744073709551616]", false},  // read as floating point: the wrong type
        {"[-0]", true},
    };
    for (const auto& [text, read] : cases) {
        JsonPullReader reader(text, kBackupMaxNesting);
        const auto list = read_index_list(reader, 10);
        EXPECT_EQ(list.has_value(), read) << text;
        // error() may be asked only of a failed result, so a wrongly accepted text is reported by
        // the line above alone.
        if (!read && !list) {
            EXPECT_EQ(list.error().kind, ReadFailureKind::Shape) << text;
        }
    }
    // Acceptance is not enough: through a double, 18446744073709551615 would round up to 2^64, so
    // the value itself is compared.
    JsonPullReader reader("[0,18446744073709551615]", kBackupMaxNesting);
    EXPECT_EQ(read_index_list(reader, 10).value().at(1), UINT64_MAX);
}

}  // namespace
}  // namespace zuno::store::backup
