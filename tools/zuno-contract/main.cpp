// Writes the core's side of the page's contract as one JSON file: the command table, the error
// codes, the event names, the default settings in their wire form, the content security policy,
// one sample of each record the page's test double answers with, and a bootstrap script. The
// front end's tests read it, so the double cannot drift from the core it stands in for.
//
// usage: zuno-contract <output.json>
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/content_security_policy.hpp"
#include "zuno/core/app/bootstrap_script.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/ipc/command_table.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/artist_info.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/backup_ipc_types.hpp"
#include "zuno/domain/cover_online.hpp"
#include "zuno/domain/enrich.hpp"
#include "zuno/domain/error_codes.hpp"
#include "zuno/domain/history.hpp"
#include "zuno/domain/home_sections.hpp"
#include "zuno/domain/labels.hpp"
#include "zuno/domain/lyrics_online.hpp"
#include "zuno/domain/lyrics_search.hpp"
#include "zuno/domain/m3u/playlist_import_dto.hpp"
#include "zuno/domain/mb_match.hpp"
#include "zuno/domain/metadata_edit.hpp"
#include "zuno/domain/online_status.hpp"
#include "zuno/domain/playlist_add.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/domain/playlist_folder_dto.hpp"
#include "zuno/domain/playlist_items.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/domain/theme/theme.hpp"
#include "zuno/domain/theme/theme_catalog.hpp"
#include "zuno/domain/time_machine.hpp"
#include "zuno/domain/track_details.hpp"
#include "zuno/domain/user_css_dto.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/lyrics/track_lyrics.hpp"
#include "zuno/lyrics/user_lyrics_line.hpp"

namespace {

using nlohmann::ordered_json;
namespace core = zuno::core;
namespace domain = zuno::domain;

// Gives one object per command, in the order all_commands() lists them. Reordering that table, or
// a command's argument keys, therefore changes the output file even when the set of names stays
// the same.
ordered_json command_table() {
    ordered_json commands = ordered_json::array();
    for (const auto& spec : core::ipc::all_commands()) {
        // Starting from array() makes a command without arguments write `[]`. A
        // default-constructed value that no push_back touched would be written as null.
        ordered_json keys = ordered_json::array();
        for (auto key : spec.arg_keys())
            keys.push_back(std::string(key));
        // The braces become an object because each inner pair starts with a string. `commands` has
        // to be an array already, since the same push_back on an object would try to add a member
        // instead.
        commands.push_back({{"name", std::string(spec.name)}, {"args", keys}});
    }
    return commands;
}

// Runs the core's own registration on a local table and keeps just the names from its entries, so
// an event added to register_app_events shows up here with no edit to this tool.
ordered_json event_names() {
    core::ipc::events::EventRegistrationTable table;
    // Has to come before the loop, which reads whatever the registration put into the table.
    core::ipc::events::register_app_events(table);
    ordered_json names = ordered_json::array();
    for (const auto& [name, event] : table.entries())
        names.push_back(std::string(name));
    return names;
}

// Maps each directive's name to its sources. Starting from object() keeps the result `{}` rather
// than null should the policy have no directives.
ordered_json policy_directives() {
    ordered_json directives = ordered_json::object();
    // Naming the data member right in the loop head keeps a policy returned by value alive until
    // the loop ends. Going through an accessor function on the temporary would not do so before
    // C++23.
    for (const auto& [name, sources] : core::assets::app_content_security_policy().directives)
        directives[name] = sources;
    return directives;
}

// Turns a value into JSON through the core's own writer and reads the text back, so a sample has
// the names, nulls and left-out keys that writer produces. Parsing into ordered_json keeps the
// writer's key order, where plain nlohmann::json would sort the keys. Text that is not valid JSON
// throws, and since nothing here catches it, the program ends before main opens the output file.
template <class T>
ordered_json wire(const T& value) {
    return ordered_json::parse(domain::wire::write_json(value));
}

// `get_app_info`'s reply, answered by the real command.
ordered_json app_info() {
    // The command runs inside a local host, so the sample needs neither a window nor a running
    // application.
    core::ipc::HeadlessHost host;
    // The command must be registered on the router before the invoke below can reach it. The
    // framework version is passed in as a literal, so this input does not depend on the machine
    // the tool runs on.
    core::ipc::register_app_commands(host.router(),
                                     {.framework_version = "2.50.0", .reveal_on_ready = {}});
    auto outcome = host.invoke("get_app_info");
    // A call that did not resolve becomes null instead of ending the program here. main looks for
    // that null, prints the message and stops before writing.
    return outcome.resolved() ? ordered_json::parse(outcome.json) : ordered_json();
}

// The edit dialog's field states: one of each value kind, and a field whose tracks differ.
ordered_json metadata_field_state_samples() {
    using domain::MetadataFieldDto;
    using domain::MetadataValueDto;
    // in_place_index names the value kind outright instead of leaving it to the argument's type.
    // The Year entry needs this: its second value is a Number built from nullopt, a value that is
    // there but holds no number. The Album entry differs, as both of its optionals are themselves
    // empty.
    const std::vector<domain::MetadataFieldStateDto> states{
        {MetadataFieldDto::Title,
         MetadataValueDto(std::in_place_index<MetadataValueDto::Text>, "Song"),
         MetadataValueDto(std::in_place_index<MetadataValueDto::Text>, "Song (demo)"), 1},
        {MetadataFieldDto::Artists,
         MetadataValueDto(std::in_place_index<MetadataValueDto::List>,
                          std::vector<std::string>{"Band", "Guest"}),
         MetadataValueDto(std::in_place_index<MetadataValueDto::List>,
                          std::vector<std::string>{"Band"}),
         0},
        {MetadataFieldDto::Year,
         MetadataValueDto(std::in_place_index<MetadataValueDto::Number>, 1999),
         MetadataValueDto(std::in_place_index<MetadataValueDto::Number>, std::nullopt), 2},
        {MetadataFieldDto::Compilation,
         MetadataValueDto(std::in_place_index<MetadataValueDto::Flag>, false),
         MetadataValueDto(std::in_place_index<MetadataValueDto::Flag>, false), 0},
        {MetadataFieldDto::Album, std::nullopt, std::nullopt, 0},
    };
    // The vector goes through the writer in one call, so the array itself is also the core's
    // output, unlike the samples that wrap single records in array().
    return wire(states);
}

// History pages: a full page with its cursor (a play from an album and one without a recorded
// source), and the last page, whose `next` is null.
ordered_json history_page_samples() {
    // One row serves both pages. Id 7 is the track id in all three events, and the first page
    // lists the row once although two of its events refer to it.
    domain::TrackRowDto row;
    row.id = 7;
    row.title = "Song";
    row.artist = "Band";
    row.album = "Album";
    row.duration_ms = 240'000;
    domain::HistoryPageDto full;
    // The events run from newest to oldest: 31 is 300'000 ms, five minutes, later than 30. The
    // initialisers are positional, so reordering the flags in the struct would still compile and
    // would quietly change the sample.
    full.events = {
        {31, 7, 1'700'000'300'000, 240'000, true, false, true, "album", 3},
        {30, 7, 1'700'000'000'000, 12'000, false, true, false, std::nullopt, std::nullopt},
    };
    full.tracks = {row};
    // The cursor repeats the time and id of the page's last event, 1'700'000'000'000 and 30.
    // Change that event and this line has to follow.
    full.next = domain::HistoryCursorDto{1'700'000'000'000, 30};
    domain::HistoryPageDto last;
    // Event 29 lies 1'000'000 ms before the cursor of the first page, so the two pages read as one
    // continuous history.
    last.events = {{29, 7, 1'699'999'000'000, 90'000, false, false, false, "playlist", 2}};
    last.tracks = {row};
    // array() forces a list. With bare braces the library picks object or array from the shape of
    // the elements.
    return ordered_json::array({wire(full), wire(last)});
}

// An empty period, and a full one whose top album has no cover.
ordered_json time_machine_report_samples() {
    domain::TrackRowDto row;
    row.id = 7;
    row.title = "Song";
    row.artist = "Band";
    row.album = "Album";
    row.duration_ms = 240'000;
    domain::TimeMachineReportDto full;
    // The totals are written by hand, not computed, so they must be kept in step with the lists
    // below: 2 plays match the two days with one play each, and 252'000 + 240'000 gives the
    // 492'000 ms listened.
    full.plays = 2;
    full.listen_ms = 492'000;
    full.unique_tracks = 1;
    full.unique_artists = 1;
    full.unique_albums = 1;
    full.active_days = 2;
    full.longest_streak = 2;
    full.current_streak = 1;
    // The heatmap is one flat run with 24 slots to a row, so the index is row * 24 + column: 2 *
    // 24 + 20 is slot 68 and 3 * 24 + 21 is slot 93. The two ones add up to `plays`.
    full.heatmap[2 * 24 + 20] = 1;
    full.heatmap[3 * 24 + 21] = 1;
    // The day numbers 19'675 and 19'676 follow each other, which is what makes the longest streak
    // 2 and the active days 2.
    full.days = {{19'675, 1, 252'000}, {19'676, 1, 240'000}};
    full.top_tracks = {{row, 2, 480'000}};
    full.top_artists = {{2, "Band", 2, 492'000}};
    full.top_albums = {{3, "Album", "Band", "", 2, 492'000}};
    full.top_genres = {{4, "Rock", 2, 492'000}};
    full.discovered = 1;
    full.discoveries = {{row, 1'699'990'000'000}};
    // The empty period is simply a default-constructed report, so it shows the defaults the struct
    // declares.
    return ordered_json::array({wire(domain::TimeMachineReportDto{}), wire(full)});
}

// Every optional field set, so that each sample shows the record's whole key set.
// One album of a folder's untitled songs, its artist and their pages, and a Home holding both.
struct CatalogueSamples {
    domain::AlbumRowDto album;
    domain::ArtistRowDto artist;
    domain::AlbumPageDetailDto album_page;
    domain::ArtistPageDetailDto artist_page;
    domain::HomeSectionsDto home;
};

// Builds the two rows first and then copies them into the pages and the Home, so the same album
// and artist look alike wherever they appear.
CatalogueSamples catalogue_samples() {
    CatalogueSamples s;
    // Ids link the samples: artist_id 2 is the artist built below. The length is 4 tracks of
    // 240'000 ms, 960'000 in all, the same figure the artist and the Home statistics carry.
    s.album = {.album_id = 3,
               .album = "",
               .artist = "Ana Varela",
               .artist_id = 2,
               .cover_hash = "",
               .year = 2016,
               .track_count = 4,
               .duration_ms = 960'000};
    s.artist = {.artist_id = 2,
                .artist = "Ana Varela",
                .cover_hash = "",
                .track_count = 4,
                .album_count = 1,
                .appears_on_count = 0,
                .duration_ms = 960'000};
    domain::TrackRowDto track;
    track.id = 7;
    track.title = "Kitchen Song";
    track.artist = "Ana Varela";
    track.duration_ms = 240'000;
    // This is a copy. A change made to s.album after this point would not reach the page, so the
    // row has to be complete by now.
    s.album_page.album = s.album;
    s.album_page.tracks = {track};
    s.artist_page.artist = s.artist;
    s.artist_page.albums = {s.album};
    s.artist_page.top_tracks = {{track, 3}};
    // Holds the id of the one track above; change track.id and this must change too.
    s.artist_page.track_ids = {7};
    // One entry is built from an album and one from an artist, so the sample shows how each of
    // them is written inside the same list.
    s.home.continue_listening = {domain::HomeContextDto{s.album}, domain::HomeContextDto{s.artist}};
    s.home.recently_added = {s.album};
    s.home.stats = {.track_count = 4,
                    .album_count = 1,
                    .artist_count = 1,
                    .duration_ms = 960'000,
                    .root_count = 1,
                    .liked_tracks = 0};
    return s;
}

// Every outcome of an automatic online lyrics lookup, in declaration order.
ordered_json online_lyrics_outcome_samples() {
    using domain::OnlineLyricsOutcome;
    return ordered_json::array(
        {wire(OnlineLyricsOutcome::Saved), wire(OnlineLyricsOutcome::NotFound),
         wire(OnlineLyricsOutcome::NotNeeded), wire(OnlineLyricsOutcome::Off)});
}

// The artist page's information in every state: nothing known, switched off, due, hidden, and
// stored with a biography and a credited photo, or with neither.
ordered_json artist_info_samples() {
    using domain::ArtistInfoState;
    // Builds a state without any stored content. Only the state and the two flags vary, and every
    // optional is named as nullopt, so all the content-free samples differ in nothing else.
    const auto bare = [](ArtistInfoState state, bool needs_fetch, bool online) {
        return domain::ArtistInfoDto{.state = state,
                                     .bio = std::nullopt,
                                     .photo = std::nullopt,
                                     .matched_name = std::nullopt,
                                     .needs_fetch = needs_fetch,
                                     .online = online};
    };
    // Starts from the bare form and fills in the content, so the flags are set in the same way as
    // for the other states.
    domain::ArtistInfoDto ready = bare(ArtistInfoState::Ready, false, true);
    ready.bio = domain::ArtistBioDto{.text = "Ana Varela is a singer.\n\nShe writes her songs.",
                                     .lang = "en",
                                     .title = "Ana Varela"};
    ready.photo = domain::ArtistPhotoDto{.hash = "4f0c2a9d1e7b3c5a8d6e0f1a2b3c4d5e.jpg",
                                         .file = "Ana Varela 2019.jpg",
                                         .credit = "Photo Person",
                                         .license = "CC BY-SA 4.0"};
    ready.matched_name = "Ana Varela";
    // Only the Pending sample sets needs_fetch, and `online` is false for the first two alone. The
    // array follows the order of the comment above, so a reader that picks samples by position
    // depends on it.
    return ordered_json::array({wire(bare(ArtistInfoState::NoMatch, false, false)),
                                wire(bare(ArtistInfoState::Off, false, false)),
                                wire(bare(ArtistInfoState::Pending, true, true)),
                                wire(bare(ArtistInfoState::Hidden, false, true)), wire(ready),
                                wire(bare(ArtistInfoState::Empty, false, true))});
}

// A timed candidate with its length, and an instrumental one without a length or a preview.
ordered_json online_lyrics_candidate_samples() {
    // These initialisers are positional. The two neighbouring booleans would swap without an error
    // if their order in the struct changed.
    const domain::OnlineLyricsCandidate timed{
        4'211, "Kitchen Song", "Ana Varela", "Rooms",
        214,   true,           false,        "The kettle sings\nwhile the window fogs"};
    // The length is nullopt, while the album and the preview are empty strings: two different ways
    // of having no value, and the page meets both.
    const domain::OnlineLyricsCandidate instrumental{
        4'212, "Kitchen Song (Instrumental)", "Ana Varela", "", std::nullopt, false, true, ""};
    return ordered_json::array({wire(timed), wire(instrumental)});
}

// The background worker's status in each of its six phases: off in safe mode, paused, waiting
// for playback to stop, looking up covers, resting, and done with every allowed queue.
ordered_json enrich_status_samples() {
    using domain::EnrichFeature;
    using domain::EnrichPhase;
    // Makes one entry per feature with numbers that grow with its position, so that no two
    // features look the same. With `left` 120, the second feature gets 240 left, 80 tried, 6
    // found, 4 nothing and 1 failed, while the first has 0 failed.
    const auto features = [](bool allowed, std::uint32_t left) {
        std::vector<domain::EnrichFeatureDto> out;
        std::uint32_t n = 0;
        for (const auto feature : domain::kEnrichFeatures) {
            ++n;
            // Lyrics stays allowed even when `allowed` is false, so the Off sample holds a mix of
            // allowed and refused features. A `left` of 0 stays 0 for each feature, which is what
            // the Done sample uses.
            out.push_back({.feature = feature,
                           .allowed = allowed || feature == EnrichFeature::Lyrics,
                           .left = left * n,
                           .tried = 40 * n,
                           .found = 3 * n,
                           .nothing = 2 * n,
                           .failed = n - 1});
        }
        return out;
    };
    ordered_json out = ordered_json::array();
    // The size is spelled out: a seventh row would not compile, but a row taken out without
    // lowering the 6 would leave a default-constructed status at the end. Only the Working row
    // names a current feature.
    const std::array<domain::EnrichStatusDto, 6> samples{{
        {EnrichPhase::Off, false, true, std::nullopt, features(false, 120)},
        {EnrichPhase::Paused, false, true, std::nullopt, features(true, 120)},
        {EnrichPhase::WaitingForPlayback, true, true, std::nullopt, features(true, 120)},
        {EnrichPhase::Working, true, false, EnrichFeature::Covers, features(true, 120)},
        {EnrichPhase::Backoff, true, true, std::nullopt, features(true, 120)},
        {EnrichPhase::Done, true, true, std::nullopt, features(true, 0)},
    }};
    for (const auto& sample : samples) {
        out.push_back(wire(sample));
    }
    return out;
}

// The Library Health card before any run, and after a run that lost its connection.
ordered_json match_status_samples() {
    // Nothing has run, so the run is left at its defaults and all 1'250 tracks count as untried.
    const domain::MatchStatusDto idle{.available = true,
                                      .running = false,
                                      .run = {},
                                      .pending = 0,
                                      .accepted = 0,
                                      .automatic = 0,
                                      .untried = 1'250};
    // The numbers follow from the idle card. The run examined 40 tracks, 12 + 20 + 8, and failed
    // on 5 more, so 1'250 - 45 leaves 1'205 untried. `accepted` on the card is 31 and not 12,
    // because it is not limited to this run.
    const domain::MatchStatusDto offline{.available = true,
                                         .running = false,
                                         .run = {.examined = 40,
                                                 .accepted = 12,
                                                 .review = 20,
                                                 .none = 8,
                                                 .failed = 5,
                                                 .stopped = domain::MatchStop::Offline},
                                         .pending = 20,
                                         .accepted = 31,
                                         .automatic = 12,
                                         .untried = 1'205};
    return ordered_json::array({wire(idle), wire(offline)});
}

// A track waiting for review with a close and a vaguer candidate, the second without release
// details.
ordered_json match_review_samples() {
    // The candidate list starts empty and is filled below, the closer match first.
    domain::MatchReviewDto track{.track_id = 7,
                                 .title = "Kitchen Song",
                                 .artist = "Ana Varela",
                                 .album = "Rooms",
                                 .year = 2019,
                                 .track_no = 3,
                                 .track_total = 11,
                                 .duration_ms = 214'000,
                                 .candidates = {}};
    // The confidence is what 0.9 turns into when it passes through a float, so the page's tests
    // meet a long fraction and not just a neat one. The candidate's track number is the string
    // "3", whereas the track's own track_no is the number 3, and the lengths differ by 400 ms.
    track.candidates.push_back({.mbid = "5b11f4ce-a62d-471e-81fc-a69a8278c7da",
                                .confidence = 0.8999999761581421,
                                .accepted = false,
                                .title = "Kitchen Song",
                                .artist = "Ana Varela",
                                .album = "Rooms",
                                .year = 2019,
                                .track_number = "3",
                                .track_count = 11,
                                .length_ms = 213'600});
    // Everything from the album down is nullopt, so the page's tests see these members without a
    // value next to a candidate that has them all.
    track.candidates.push_back({.mbid = "9a2c4e6f-1b3d-4f5a-8c7e-0d1f2a3b4c5d",
                                .confidence = 0.7,
                                .accepted = false,
                                .title = "Kitchen Song (live)",
                                .artist = "Ana Varela",
                                .album = std::nullopt,
                                .year = std::nullopt,
                                .track_number = std::nullopt,
                                .track_count = std::nullopt,
                                .length_ms = std::nullopt});
    return ordered_json::array({wire(track)});
}

// The dialog's start for an album with a cover the user chose and a release, and for a bare
// album while online covers are off.
ordered_json cover_options_samples() {
    // `chosen` and `current` are set together here and both empty in the bare sample.
    const domain::CoverOptionsDto chosen{.current = "9c1b7e2d4a6f80135e7d9b2c4a6f8013.jpg",
                                         .chosen = "user",
                                         .has_release = true,
                                         .online = true};
    const domain::CoverOptionsDto bare{
        .current = std::nullopt, .chosen = std::nullopt, .has_release = false, .online = false};
    return ordered_json::array({wire(chosen), wire(bare)});
}

// A search that found a front and a back picture, and one for an album without a release.
ordered_json cover_find_samples() {
    domain::CoverFindDto found{.lookup = domain::CoverLookup::Found, .candidates = {}};
    // The two pictures have opposite front and back flags, and the second carries two types, so
    // the list form of `types` is shown with one element and with several.
    found.candidates.push_back({.image_id = "20451337",
                                .preview = "0a1b2c3d4e5f60718293a4b5c6d7e8f9.jpg",
                                .front = true,
                                .back = false,
                                .types = {"Front"}});
    found.candidates.push_back({.image_id = "20451338",
                                .preview = "f9e8d7c6b5a4938271605f4e3d2c1b0a.jpg",
                                .front = false,
                                .back = true,
                                .types = {"Back", "Spine"}});
    // An unsuccessful lookup is told by `lookup`, with an empty candidate list beside it.
    const domain::CoverFindDto no_release{.lookup = domain::CoverLookup::NoRelease,
                                          .candidates = {}};
    return ordered_json::array({wire(found), wire(no_release)});
}

// The updater's status at start (every nullable member null), and after a failed check that
// kept the offer an earlier one found (every member set).
ordered_json update_status_samples() {
    namespace update = core::update;
    // Only the version is set, because the rest of the start state is meant to come from the
    // struct's own defaults.
    update::UpdateStatusDto idle;
    idle.current_version = "0.1.6";
    // Copied after the version is set, so both samples report the same running version.
    update::UpdateStatusDto offered = idle;
    offered.install = update::InstallKind::Deb;
    offered.enabled = true;
    offered.can_install = true;
    offered.phase = update::UpdatePhase::Failed;
    // The offer stays set although the phase is Failed, so the page cannot take a failure to mean
    // that there is nothing to install. The last number is 5 * 1024 * 1024.
    offered.available = update::AvailableUpdateDto{"0.1.7", "2026-12-01", "Fixes.", 5'242'880};
    offered.error = "ONLINE_OFFLINE";
    offered.checked_at = 1'700'000'000'000;
    return ordered_json::array({wire(idle), wire(offered)});
}

// A playlist inside a folder with a description and a cover, one window of its items, and an add.
struct PlaylistSamples {
    domain::PlaylistDto playlist;
    domain::PlaylistFolderDto folder;
    domain::PlaylistItemsPageDto items;
    domain::AddResultDto added;
    domain::PlaylistImportPreviewDto import_preview;
    domain::PlaylistImportResultDto imported;
};

// Fills the records in dependency order: the folder, the playlist that points at it, then the
// import result, which copies the finished playlist.
PlaylistSamples playlist_samples() {
    PlaylistSamples s;
    s.folder = {.id = 2, .name = "Evenings", .parent_id = 1, .collapsed = true};
    // folder_id 2 is the id of the folder above. The length is 2 tracks of 240'000 ms, and
    // updated_at is one minute after created_at, the moment the item below was added.
    s.playlist = {.id = 5,
                  .name = "Rainy mornings",
                  .description = "Slow songs",
                  .smart = false,
                  .snapshot = false,
                  .folder_id = 2,
                  .pinned = true,
                  .track_count = 2,
                  .unavailable_count = 1,
                  .duration_ms = 480'000,
                  .cover_hashes = {"ab12"},
                  .created_at = 1'699'990'000'000,
                  .updated_at = 1'699'990'060'000};
    domain::TrackRowDto track;
    track.id = 7;
    track.title = "Kitchen Song";
    track.artist = "Ana Varela";
    track.duration_ms = 240'000;
    // item_id 11 differs from track id 7 on purpose of the sample's shape: the entry in the
    // playlist and the track it refers to have separate ids.
    s.items.rows = {{.item_id = 11, .added_at = 1'699'990'060'000, .track = track}};
    // One row with a total of 2 makes this a window on a longer list, and the total equals the
    // playlist's track_count.
    s.items.total = 2;
    s.added = {.added = 3, .skipped = 1};
    // A file read as Windows-1252 with one of each kind of line left out.
    s.import_preview = {.token = 4,
                        .suggested_name = "Verão 1998",
                        .legacy_encoding = true,
                        .total = 5,
                        .by_path = 1,
                        .by_key = 1,
                        .by_tail = 0,
                        .by_tags = 1,
                        .unmatched = {{.line = 3,
                                       .text = "http://radio.example/stream",
                                       .reason = domain::UnmatchedReasonDto::Unsupported},
                                      {.line = 7,
                                       .text = "/music/gone.flac",
                                       .reason = domain::UnmatchedReasonDto::NotInLibrary}},
                        .unmatched_total = 2,
                        .skipped_lines = 1,
                        .truncated = 0};
    // Agrees with the preview above: 1 by path, 1 by key, 0 by tail and 1 by tags make 3 imported,
    // and 5 in total leave 2 unmatched.
    s.imported = {.playlist = s.playlist, .imported = 3, .unmatched = 2};
    return s;
}

// A backup opened with a bit of every section, and the report of a restore of some of it.
struct BackupSamples {
    domain::BackupInfoDto info;
    domain::BackupPreviewDto preview;
    domain::RestoreChoiceDto choice;
    domain::RestoreReportDto report;
};

BackupSamples backup_samples() {
    BackupSamples s;
    s.info = {.auto_count = 3, .last_auto_at_ms = 1'699'920'000'000, .keep = 8, .every_days = 7};
    // Where a member takes two numbers, the second is never larger than the first. The report
    // below is worked out from these pairs, so the two have to be changed together.
    s.preview = {.token = 1,
                 .created_at_ms = 1'700'000'000'000,
                 .app_version = "0.1.6",
                 .tracks = {12, 10},
                 .likes = {4, 3},
                 .ratings = {2, 2},
                 .overrides = {1, 1},
                 .label_count = 2,
                 .label_assignments = {5, 4},
                 .folder_count = 1,
                 .playlist_count = 2,
                 .playlist_items = {9, 8},
                 .history = {30, 25},
                 .settings_groups = 9,
                 .themes = 1};
    // Four sections are chosen and the others keep their defaults, so the sample is a partial
    // restore.
    s.choice.likes = true;
    s.choice.ratings = true;
    s.choice.playlists = true;
    s.choice.settings = true;
    // The figures follow the second number of each pair: 3 likes, 2 ratings, 8 playlist items. The
    // 2 skipped are what those pairs leave over, 4 - 3 likes and 9 - 8 items.
    s.report.likes_added = 3;
    s.report.ratings_added = 2;
    s.report.playlists_created = 1;
    s.report.playlist_items_added = 8;
    s.report.settings_groups_applied = 9;
    s.report.skipped_unmatched = 2;
    return s;
}

// The catalogue of a fresh themes folder: the eight built-in themes, none left out. The page's
// test double answers `load_themes` with exactly these.
ordered_json builtin_theme_catalog() {
    domain::ThemeCatalog catalog;
    for (const auto& file : core::theme::builtin_theme_files()) {
        // Uses the parser the core applies to theme files, so a built-in theme that it refuses
        // stops the contract from being written.
        auto theme = core::theme::parse_theme_file(file.text);
        if (!theme) {
            // The name is printed by length with `%.*s`, which does not rely on a terminating
            // null. The precision argument must be an int, hence the cast.
            std::fprintf(stderr, "zuno-contract: %.*s: %s\n",
                         static_cast<int>(file.file_name.size()), file.file_name.data(),
                         theme.error().display().c_str());
            // Gives up on the whole catalogue at the first bad theme instead of returning a
            // shorter one. main takes the null as failure.
            return ordered_json();
        }
        catalog.themes.push_back(std::move(*theme));
    }
    // The ids come from their own list and not from the themes parsed above, so a new built-in
    // theme has to be known to both functions.
    for (auto id : core::theme::bundled_theme_ids())
        catalog.bundled.emplace_back(id);
    return wire(catalog);
}

// Builds one member per record type, keyed by the type's name. Some values are a single record and
// others an array of samples, as the helper functions above return them, so a reader has to know
// which form a key has.
ordered_json record_samples() {
    core::audio::EngineStateDTO engine;
    engine.status = domain::PlaybackStatus::Playing;
    engine.current_track_id = 7;
    engine.position_ms = 1500;
    engine.at_monotonic_ms = 120000;
    // The engine plays track 7 for 240'000 ms, the id and length the other samples use for their
    // track.
    engine.duration_ms = 240000;
    engine.volume = 0.8;
    engine.gapless_enabled = true;
    engine.output_device = "Built-in Audio";

    core::queue::QueueState queue;
    // Fixed ids: the file is the same on every build.
    queue.entries.push_back(
        {*domain::EntryId::parse("6f1c1e64-3b2a-4c5d-8e9f-0a1b2c3d4e5f"), 7, false});
    // The parse result is dereferenced without a test, so both literals must stay well-formed ids.
    queue.entries.push_back(
        {*domain::EntryId::parse("7a2d2f75-4c3b-4d6e-9fa0-1b2c3d4e5f60"), 9, true});
    // Index 0 is the entry for track 7, the same track the engine sample reports as current.
    queue.current_index = 0;
    queue.source = domain::PlaySource{domain::PlaySourceKind::Album, 3, "Album"};
    queue.revision = 4;

    domain::TimersState timers;
    timers.stop_after_current = true;
    // The sleep timer is a duration of 1'800'000 ms, 30 minutes. It is set together with
    // stop_after_current so that neither timer shows its empty form.
    timers.sleep = domain::SleepTimerState{
        domain::SleepTimerSpec{domain::SleepDuration{.duration_ms = 1'800'000}}, 1'200'000, false};

    // A word-timed text with an end, shown from the sidecar file with a correction.
    zuno::lyrics::TrackLyrics lyrics;
    // The text goes through the real parser instead of being filled in by hand. "Hello" runs from
    // 1.00 to 1.50 s and "world" from there to 2.00 s, the closing time that has no word after it.
    lyrics.lyrics = zuno::lyrics::parse_lrc(
        "[ti:Song]\n[la:en]\n[00:01.00]<00:01.00>Hello <00:01.50>world<00:02.00>\n");
    lyrics.source = domain::LyricsSource::Sidecar;
    lyrics.offset_ms = -250;
    // The first alternative has the source and kind of the text being shown; the second adds
    // another source with a plainer kind.
    lyrics.alternatives = {{domain::LyricsSource::Sidecar, zuno::lyrics::LyricsKind::Word},
                           {domain::LyricsSource::Online, zuno::lyrics::LyricsKind::Plain}};

    // Each group is built once and its parts written separately below, so that records which
    // contain one another agree.
    const CatalogueSamples catalogue = catalogue_samples();
    const PlaylistSamples playlists = playlist_samples();
    const BackupSamples backups = backup_samples();
    const domain::UserCssSnapshot css_snapshot{true, false, "body {}", std::nullopt};
    const domain::UserCssFile css_file{domain::UserCssStatus::Ok, "body {}"};
    const domain::CoverAccentDto accent{"#b4532a", "#e08a5c"};
    // The list becomes an object because every entry is a pair starting with a string; one entry
    // of another shape would turn the whole result into an array. main looks up "ThemeCatalog" and
    // "AppInfoDto" by these exact keys.
    return {{"AppInfoDto", app_info()},
            {"TrackLyrics", wire(lyrics)},
            {"UserLyricsLine", wire(zuno::lyrics::UserLyricsLine{12'340, "Hello world"})},
            {"EngineStateDTO", wire(engine)},
            {"AudioDeviceDto", wire(core::audio::AudioDeviceDto{"Built-in Audio", true})},
            {"QueueState", wire(queue)},
            {"TimersState", wire(timers)},
            {"LabelUsageDto", wire(domain::LabelUsageDto{3, 2})},
            {"LyricsSearchDto", wire(domain::LyricsSearchDto{true,
                                                             12,
                                                             {{7,
                                                               "\u2026down by the \x01"
                                                               "river\x02 where the \x01"
                                                               "train\x02 "
                                                               "runs\u2026"}}})},
            {"OnlineLyricsOutcome", online_lyrics_outcome_samples()},
            {"OnlineLyricsCandidate", online_lyrics_candidate_samples()},
            {"MetadataFieldStateDto", metadata_field_state_samples()},
            {"AlbumRowDto", wire(catalogue.album)},
            {"ArtistRowDto", wire(catalogue.artist)},
            {"AlbumPageDetailDto", wire(catalogue.album_page)},
            {"ArtistPageDetailDto", wire(catalogue.artist_page)},
            {"HomeSectionsDto", wire(catalogue.home)},
            {"HistoryPageDto", history_page_samples()},
            {"TimeMachineReportDto", time_machine_report_samples()},
            {"PlaylistDto", wire(playlists.playlist)},
            {"PlaylistFolderDto", wire(playlists.folder)},
            {"PlaylistItemsPageDto", wire(playlists.items)},
            {"AddResultDto", wire(playlists.added)},
            {"PlaylistImportPreviewDto", wire(playlists.import_preview)},
            {"PlaylistImportResultDto", wire(playlists.imported)},
            {"BackupInfoDto", wire(backups.info)},
            {"BackupPreviewDto", wire(backups.preview)},
            {"RestoreChoiceDto", wire(backups.choice)},
            {"RestoreReportDto", wire(backups.report)},
            {"OnlineStatusDto", wire(domain::OnlineStatusDto{true, false, 1'204, 9'437'184})},
            {"MatchStatusDto", match_status_samples()},
            {"MatchReviewDto", match_review_samples()},
            {"EnrichStatusDto", enrich_status_samples()},
            {"ArtistInfoDto", artist_info_samples()},
            {"UpdateStatusDto", update_status_samples()},
            {"CoverOptionsDto", cover_options_samples()},
            {"CoverFindDto", cover_find_samples()},
            {"ThemeCatalog", builtin_theme_catalog()},
            {"UserCssSnapshot", wire(css_snapshot)},
            {"UserCssFile", wire(css_file)},
            {"CoverAccentDto", wire(accent)}};
}

// A fixed theme for the page tests: every colour set, light text on a dark ground.
domain::Theme test_theme() {
    domain::Theme theme;
    // Walks the token table through pointers to members, so a colour added to that table gets a
    // value here without an edit.
    for (const auto& token : domain::theme_color_tokens())
        theme.colors.*token.member = "#1c1a1d";
    // The overrides must come after the loop, which would otherwise paint them over with the dark
    // ground.
    theme.colors.foreground = "#ece9ec";
    theme.colors.primary = "#8e1b23";
    theme.colors.player = "#0a0809";
    return theme;
}

}  // namespace

// Returns 2 for wrong usage, 1 when the contract cannot be built or written and 0 on success.
// Everything is built in memory first, and the output file is opened last.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zuno-contract <output.json>\n");
        return 2;
    }
    // The same settings go into the bootstrap script and the "settings" member, so the two
    // describe one state.
    const auto settings = domain::settings_default();
    // The script can fail on its own, so it is built before the rest and its error ends the run
    // early.
    auto script = core::app::build_bootstrap_script(test_theme(), settings, {});
    if (!script) {
        std::fprintf(stderr, "zuno-contract: %s\n", script.error().c_str());
        return 1;
    }
    ordered_json codes = ordered_json::array();
    for (auto code : domain::kErrorCodes)
        codes.push_back(std::string(code));

    ordered_json contract = {
        {"commands", command_table()},
        {"errorCodes", codes},
        {"events", event_names()},
        {"settings", ordered_json::parse(core::serialize_settings(settings))},
        {"contentSecurityPolicy", policy_directives()},
        {"records", record_samples()},
        {"bootstrapScript", *script},
    };
    // No message here, because builtin_theme_catalog has already named the theme and the reason.
    // Looking up an absent key on this non-const object yields null as well, so renaming the
    // record also ends the run here.
    if (contract["records"]["ThemeCatalog"].is_null())
        return 1;
    if (contract["records"]["AppInfoDto"].is_null()) {
        std::fprintf(stderr, "zuno-contract: get_app_info did not answer\n");
        return 1;
    }
    // Opened only after both checks, so a run that fails them leaves an earlier contract
    // untouched. Binary mode keeps `\n` as it is on every platform.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << contract.dump(2) << '\n';
    // A file that could not be opened leaves the stream in a failed state, the write above then
    // does nothing, and the exit code is 1.
    return out ? 0 : 1;
}
