// The assembly rule of the artist page's value, as a decision table.
#include <gtest/gtest.h>

#include <limits>

#include "zuno/core/artist_info/artist_info_model.hpp"

namespace zuno::core::artist_info {
namespace {

using domain::ArtistInfoState;
using store::artist_info::ArtistProfileRow;

// The first two constants are one id in lower and upper case, so a test can tell a difference of
// case from a difference of id. The third is a well-formed id of another artist.
constexpr const char* kId = "5b11f4ce-a62d-471e-81fc-a69a8278c7da";
constexpr const char* kIdUpper = "5B11F4CE-A62D-471E-81FC-A69A8278C7DA";
constexpr const char* kOtherId = "0a1b2c3d-0000-4000-8000-000000000001";
// Both times are in milliseconds. The row helpers default to a fetch 1,000 ms before this moment,
// so a row counts as fresh unless a test passes another time.
constexpr std::int64_t kNow = 1'800'000'000'000;
// 30 days x 86,400,000 ms = 2,592,000,000 ms. The limit is inclusive: a row exactly this old is
// due, a row one millisecond younger is not.
constexpr std::int64_t kThirtyDays = 2'592'000'000;

// A row with its optional fields filled, under kId. Tests start here and take away one field, so a
// changed result can be put down to that field alone.
ArtistProfileRow full_row(std::int64_t fetched_at = kNow - 1000) {
    return ArtistProfileRow{.mbid = kId,
                            .mb_name = "Jane",
                            .wikidata = "Q1",
                            .bio = "Jane sings.",
                            .bio_lang = "en",
                            .bio_title = "Jane (singer)",
                            .photo_hash = "ab.jpg",
                            .photo_file = "Jane.jpg",
                            .photo_credit = "Someone",
                            .photo_license = "CC BY 4.0",
                            .fetched_at = fetched_at};
}

// The row a lookup leaves when it found neither biography nor photo. The optional fields stay
// unset, but fetched_at is set, and that is what keeps the artist from being looked up again
// before the 30 days are over.
ArtistProfileRow id_only_row(std::int64_t fetched_at = kNow - 1000) {
    ArtistProfileRow row;
    row.mbid = kId;
    row.mb_name = "Jane";
    row.fetched_at = fetched_at;
    return row;
}

ArtistInfoInputs inputs(std::optional<ArtistProfileRow> profile, std::optional<std::string> id,
                        bool hidden, bool allowed, std::int64_t now = kNow) {
    return ArtistInfoInputs{.profile = std::move(profile),
                            .chosen_id = std::move(id),
                            .hidden = hidden,
                            .allowed = allowed,
                            .now_ms = now};
}

// The state and needs_fetch are decided apart. For the state the hide mark comes first, then a
// stored row, which gives Ready or Empty whatever the id or the gate; with no row a malformed or
// absent id gives NoMatch, and a good id gives Pending or Off by the gate. needs_fetch takes a
// visible artist, a well-formed id and an open gate, and besides that no row, a row under another
// id, or a row that is 30 days old.
TEST(ArtistInfoModel, TheDecisionTable) {
    const std::optional<std::string> none;
    // The reason is printed with a failed check; as one loop runs the whole table, it is what
    // tells the cases apart.
    const struct {
        ArtistInfoInputs in;
        ArtistInfoState state;
        bool needs_fetch;
        const char* reason;
    } cases[] = {
        {inputs(full_row(), kId, true, true), ArtistInfoState::Hidden, false,
         "the hide mark wins over a full row and an open gate"},
        {inputs(std::nullopt, none, true, false), ArtistInfoState::Hidden, false,
         "hidden with nothing stored"},
        {inputs(std::nullopt, none, false, false), ArtistInfoState::NoMatch, false,
         "no id and the gate closed: noMatch, not off"},
        {inputs(std::nullopt, none, false, true), ArtistInfoState::NoMatch, false,
         "no id, gate open"},
        {inputs(std::nullopt, std::string(32, 'a'), false, true), ArtistInfoState::NoMatch, false,
         "32 digits without dashes count as no id"},
        {inputs(std::nullopt, std::string("{") + kId + "}", false, true), ArtistInfoState::NoMatch,
         false, "braces count as no id"},
        {inputs(std::nullopt, kId, false, true), ArtistInfoState::Pending, true,
         "nothing stored, a lookup allowed"},
        {inputs(std::nullopt, kId, false, false), ArtistInfoState::Off, false,
         "nothing stored, the gate closed"},
        {inputs(full_row(), kId, false, true), ArtistInfoState::Ready, false, "fresh full row"},
        {inputs(full_row(), kId, false, false), ArtistInfoState::Ready, false,
         "the gate closed still shows what is stored"},
        {inputs(full_row(), kOtherId, false, true), ArtistInfoState::Ready, true,
         "a row stored under another id is looked up again and still shown"},
        {inputs(full_row(), kIdUpper, false, true), ArtistInfoState::Ready, false,
         "ids compared with ASCII case ignored"},
        {inputs(full_row(), none, false, true), ArtistInfoState::Ready, false,
         "a stored row without an id now: shown, never refreshed"},
        {inputs(id_only_row(), kId, false, true), ArtistInfoState::Empty, false,
         "an id-only row records that the services were asked"},
        {inputs(id_only_row(kNow - kThirtyDays), kId, false, true), ArtistInfoState::Empty, true,
         "30 days old: due"},
        {inputs(full_row(kNow - kThirtyDays + 1), kId, false, true), ArtistInfoState::Ready, false,
         "2,591,999,999 ms old: still fresh"},
        {inputs(full_row(kNow - kThirtyDays), kId, false, false), ArtistInfoState::Ready, false,
         "old but the gate closed"},
        {inputs(full_row(kNow + 5 * kThirtyDays), kId, false, true), ArtistInfoState::Ready, false,
         "the clock went back: a future fetched_at never refreshes"},
        {inputs(full_row(std::numeric_limits<std::int64_t>::min()), kId, false, true,
                std::numeric_limits<std::int64_t>::max()),
         ArtistInfoState::Ready, true, "the age saturates instead of wrapping"},
        {inputs(full_row(std::numeric_limits<std::int64_t>::max()), kId, false, true, 0),
         ArtistInfoState::Ready, false, "a negative age saturates too"},
    };
    // The extreme times guard the subtraction now - fetched_at. With the smallest fetched_at and
    // the largest now, the true difference does not fit in 64 bits; a wrapped result would be
    // negative and look fresh, so the age has to stop at the largest value, which is over 30 days
    // and due.
    for (const auto& c : cases) {
        const auto dto = assemble_artist_info(c.in);
        EXPECT_EQ(dto.state, c.state) << c.reason;
        EXPECT_EQ(dto.needs_fetch, c.needs_fetch) << c.reason;
        // online repeats the gate alone. It stays true for a hidden artist and for one without an
        // id, although neither is looked up.
        EXPECT_EQ(dto.online, c.in.allowed) << c.reason;
    }
}

// The whole value is compared, not single fields, so text or a photo that slips past the hide mark
// fails here. Only online still tells something, because the gate is open.
TEST(ArtistInfoModel, HiddenShowsNothingOfTheRow) {
    const auto dto = assemble_artist_info(inputs(full_row(), kId, true, true));
    EXPECT_EQ(dto, (domain::ArtistInfoDto{.state = ArtistInfoState::Hidden,
                                          .bio = std::nullopt,
                                          .photo = std::nullopt,
                                          .matched_name = std::nullopt,
                                          .needs_fetch = false,
                                          .online = true}));
}

TEST(ArtistInfoModel, TheBioPhotoAndNameRows) {
    // Changes one copy of the full row and assembles it with a matching id, an open gate and no
    // hide mark, so the row's content is the only thing that varies.
    const auto with = [](auto change) {
        ArtistProfileRow row = full_row();
        change(row);
        return assemble_artist_info(inputs(row, kId, false, true));
    };
    {
        const auto dto = with([](ArtistProfileRow&) {});
        // Stops the test before the optionals are read below; reading an empty one is undefined.
        ASSERT_TRUE(dto.bio && dto.photo);
        EXPECT_EQ(*dto.bio, (domain::ArtistBioDto{"Jane sings.", "en", "Jane (singer)"}));
        EXPECT_EQ(*dto.photo,
                  (domain::ArtistPhotoDto{"ab.jpg", "Jane.jpg", "Someone", "CC BY 4.0"}));
        EXPECT_EQ(dto.matched_name, "Jane");
    }
    EXPECT_FALSE(with([](ArtistProfileRow& r) { r.bio_lang.reset(); }).bio)
        << "a bio without its language is not shown";
    EXPECT_EQ(with([](ArtistProfileRow& r) { r.bio_title.reset(); }).bio->title, "")
        << "no title: the empty string";
    EXPECT_FALSE(with([](ArtistProfileRow& r) { r.photo_license.reset(); }).photo)
        << "a photo without its licence is not shown";
    {
        // The photo's hash and file name are still in the row here. The state follows what may be
        // shown, not which columns are filled, so the result is Empty and not Ready.
        const auto dto = with([](ArtistProfileRow& r) {
            r.photo_license.reset();
            r.bio.reset();
        });
        EXPECT_EQ(dto.state, ArtistInfoState::Empty) << "neither bio nor photo to show";
    }
    // A missing file name becomes the empty string, while a missing credit below stays an empty
    // optional; neither holds the photo back, unlike a missing licence.
    EXPECT_EQ(with([](ArtistProfileRow& r) { r.photo_file.reset(); }).photo->file, "");
    {
        const auto dto = with([](ArtistProfileRow& r) { r.photo_credit.reset(); });
        ASSERT_TRUE(dto.photo);
        EXPECT_EQ(dto.photo->credit, std::nullopt) << "no credit: still shown";
    }
    EXPECT_EQ(with([](ArtistProfileRow& r) { r.mb_name.clear(); }).matched_name, std::nullopt)
        << "an empty name is no matched name";
}

// The stored id has 37 characters against 36. Case is ignored when ids are compared, but the blank
// is not trimmed, so they differ. The row is only 1,000 ms old, so the id is the only ground for a
// refresh.
TEST(ArtistInfoModel, AStoredIdOfAnotherLengthIsNeverTheSame) {
    ArtistProfileRow row = full_row();
    row.mbid = std::string(kId) + " ";
    EXPECT_TRUE(assemble_artist_info(inputs(row, kId, false, true)).needs_fetch);
}

}  // namespace
}  // namespace zuno::core::artist_info
