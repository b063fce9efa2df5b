// Settings wire forms: the defaults of every group byte for byte, round trips of non-default
// groups, refusals by value kind with their exact texts, and the update envelope.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_from_text.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::domain {
namespace {

// Pins the JSON text of the settings groups and the exact error strings of their readers,
// comparing whole strings, so a renamed key, a changed key order or a reworded error fails here.
// Each group is taken out of a Settings as a SettingsUpdate, written to text, and read back in two
// modes: straight from stored text, or from a JSON value parsed beforehand. The two modes differ
// on repeated keys and on which of several errors comes first. Later tests decode the group and
// value envelope and apply the result to a full Settings. This constant is one curve of ten zero
// gains, which the default audio text holds three times.
const std::string kZeroCurve = "[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]";

// Compares the defaults three ways: group by group, after reading an empty input, and joined into
// the whole document. A new field or a changed default must be entered in the matching row at the
// place where the writer emits it.
TEST(SettingsWire, DefaultsOfEveryGroupByteForByte) {
    // The order of the rows matters as well as their content, because the loop below joins them
    // into the expected text of the whole Settings. Moving a row breaks that last comparison even
    // when each group still matches on its own.
    const std::pair<SettingsGroup, std::string> rows[] = {
        {SettingsGroup::General,
         R"({"language":"en","recentSearches":[],"nativeTitleBar":false,"windowControlsLeft":false,"notifyOnTrackChange":false,"closeToTray":false,"startMinimized":false,"launchAtLogin":false,"shortcutBindings":{},"globalShortcuts":{},"compactAlwaysOnTop":true,"compactShowLyric":true,"compactShowVisualizer":false,"compactSnapToCorner":false,"compactStart":"last_used"})"},
        {SettingsGroup::Playback,
         R"({"fadeEnabled":false,"fadeDurationMs":2500,"crossfadeSameAlbum":false,"gaplessEnabled":true,"fadeOnPauseMs":120,"resumeOnStart":"restore_paused","privateSession":false,"sleepFadeMs":30000,"autoplayWhenQueueEnds":false})"},
        {SettingsGroup::Audio,
         R"({"resamplerQuality":"balanced","replayGainMode":"off","preampDb":0.0,"fallbackGainDb":0.0,"eqEnabled":false,"eqPreset":"flat","eqCustom":[)" +
             kZeroCurve + "," + kZeroCurve + "," + kZeroCurve +
             R"(],"outputDevice":null,"bufferMs":"auto","onDeviceLost":"pause"})"},
        {SettingsGroup::Library,
         R"({"path":null,"artistSeparators":[";"," / "],"coverCacheMb":500,"ledgerSnapshotsKeep":30,"autoBackupHistory":true})"},
        {SettingsGroup::Appearance,
         R"({"activeThemeId":null,"showRatings":false,"visualizerFps":"display","visualizerPowerSaver":false,"userCssEnabled":true,"fontUi":"theme","fontDisplay":"theme","fontMono":"theme"})"},
        {SettingsGroup::Layout,
         R"({"sidebarCollapsed":false,"sidebarWidth":240,"rightPanelOpen":true,"rightPanelWidth":340,"rightPanelTab":"queue","playlistSort":"custom","sidebarOrder":[],"sidebarHidden":[],"homeOrder":[],"homeHidden":[],"playerBar":"classic","startPage":"home","tableColumns":{"tracks":null,"search":null},"trackViews":[]})"},
        {SettingsGroup::Lyrics,
         R"({"globalOffsetMs":0,"fontSize":"medium","alignment":"left","indexForSearch":false})"},
        {SettingsGroup::Online,
         R"({"enabled":false,"lyrics":false,"covers":false,"artistInfo":false,"tagMatching":false,"autoAcceptMatches":false,"background":false,"backgroundIdleOnly":true,"checkUpdates":false,"updatesPrompted":false})"},
        {SettingsGroup::Advanced, R"({"logLevel":"info","webkitDmabufWorkaround":"auto"})"},
    };
    const Settings defaults = settings_default();
    // Grows by one key and value per row, so the expected document is built from the same strings
    // that the single groups are checked against.
    std::string document = "{";
    for (const auto& [group, expected] : rows) {
        SettingsUpdate value = settings_group_value(defaults, group);
        // The group is written bare, without the envelope that names it, so the output begins with
        // the group's own first key.
        EXPECT_EQ(write_settings_group(value), expected) << wire::wire_name(group);
        // An empty object and an empty array both read as the defaults, in both modes.
        for (const char* empty : {"{}", "[]"}) {
            auto from_text = read_settings_group_text(group, empty);
            // A failed ASSERT leaves the whole test, so the next line never dereferences a result
            // that holds an error; the rows after it are then not run.
            ASSERT_TRUE(from_text.has_value()) << from_text.error();
            EXPECT_EQ(write_settings_group(*from_text), expected) << empty;
            auto from_value = read_settings_group_value(group, json_from_text(empty));
            ASSERT_TRUE(from_value.has_value()) << from_value.error();
            EXPECT_EQ(write_settings_group(*from_value), expected) << empty;
        }
        // Only the opening brace is there before the first row, so a size of 1 means no comma yet.
        // Without this test the text would start with "{," and never match.
        if (document.size() > 1) {
            document += ',';
        }
        // The same wire name that selects a group in an update is its key in the whole document.
        document += "\"" + std::string(wire::wire_name(group)) + "\":" + expected;
    }
    document += "}";
    EXPECT_EQ(wire::write_json(defaults), document);
    // Missing groups take their defaults just as missing keys do within a group, so an empty
    // document reads as a complete Settings.
    EXPECT_EQ(wire::read_json_text<Settings>("{}").value(), defaults);
}

// Gives every field a value other than its default, so a field that is lost in writing or reading
// falls back to the default and shows up as a difference. A new field needs a line here, or the
// round trip cannot tell whether it survives. The values must also pass validate_settings, which
// the round-trip test asks first.
Settings non_default_settings() {
    Settings s;
    s.general.language = "pt-BR";
    s.general.recent_searches = {"björk", "Aphex Twin"};
    s.general.native_title_bar = s.general.window_controls_left = true;
    s.general.notify_on_track_change = s.general.close_to_tray = true;
    s.general.start_minimized = s.general.launch_at_login = true;
    // Entered out of key order on purpose of the check further down: "playback.toggle" comes first
    // here but "app.settings" comes first in the output. The empty list is a binding with no keys,
    // which must stay distinct from a missing entry.
    s.general.shortcut_bindings = {{"playback.toggle", {"Space", "Ctrl+Shift+M"}},
                                   {"app.settings", {}}};
    s.general.global_shortcuts = {{"playback.next", "Ctrl+Alt+N"}, {"window.toggle", "F13"}};
    s.general.compact_always_on_top = s.general.compact_show_lyric = false;
    s.general.compact_show_visualizer = s.general.compact_snap_to_corner = true;
    s.general.compact_start = CompactStart::Visualizer;
    // The values go by position, in the order of the keys in the default text: 4000 is
    // fadeDurationMs, the first 0 is fadeOnPauseMs and the second 0 is sleepFadeMs. A member
    // inserted in the middle shifts the values after it, and neighbours of the same type would
    // swap without a compile error.
    s.playback =
        PlaybackSettings{true, 4000, true, false, 0, ResumeOnStart::Autoplay, true, 0, true};
    s.audio.resampler_quality = ResamplerQuality::High;
    s.audio.replay_gain_mode = ReplayGainMode::Auto;
    s.audio.preamp_db = -3.5;
    // 0.1 has no exact binary form, so it shows whether the writer picks the shortest digits that
    // read back the same.
    s.audio.fallback_gain_db = 0.1;
    s.audio.eq_enabled = true;
    s.audio.eq_preset = EqPreset::Custom2;
    // The last gain of the second curve and the first gain of the third stand side by side in the
    // text, so one short fragment can check the boundary between two curves.
    s.audio.eq_custom[1][9] = 12.0;
    s.audio.eq_custom[2][0] = -0.25;
    s.audio.output_device = "Built-in Audio Analog Stereo";
    s.audio.buffer_ms = BufferMs::Ms100;
    s.audio.on_device_lost = OnDeviceLost::FollowDefault;
    s.library = LibrarySettings{"/music", {"feat.", ","}, 800, 365, false};
    s.appearance = AppearanceSettings{"night-owl-2",
                                      true,
                                      VisualizerFps::Sixty,
                                      true,
                                      false,
                                      FontChoice::Inter,
                                      FontChoice::Outfit,
                                      FontChoice::JetbrainsMono};
    s.layout.sidebar_collapsed = true;
    s.layout.sidebar_width = 200;
    s.layout.right_panel_open = false;
    s.layout.right_panel_width = 560;
    s.layout.right_panel_tab = RightPanelTab::Info;
    s.layout.playlist_sort = PlaylistSort::Recent;
    s.layout.sidebar_order = {"liked", "albums"};
    s.layout.sidebar_hidden = {"genres"};
    s.layout.home_order = {"recent"};
    s.layout.home_hidden = {"stats"};
    s.layout.player_bar = PlayerBarLayout::Minimal;
    s.layout.start_page = StartPage::Liked;
    // A typed empty vector makes the tracks list present but empty, which is written as []. The
    // default is null, and the two must not collapse into one another on the way through the wire.
    s.layout.table_columns = TableColumns{std::vector<std::string>{}, {{"album", "year"}}};
    // The blanks around the name are deliberate input: they must come out as they went in, which a
    // trimming reader or writer would break.
    s.layout.track_views = {
        TrackView{"v1", " Loud ", "added", ViewSortDir::Desc, {"bpm"}, "genre:rock", true}};
    s.lyrics = LyricsSettings{-1500, LyricsFontSize::ExtraLarge, LyricsAlignment::Center, true};
    // The eighth value, backgroundIdleOnly, is the one false because its default is the one true
    // in this group.
    s.online = OnlineSettings{true, true, true, true, true, true, true, false, true, true};
    s.advanced = AdvancedSettings{LogLevel::Trace, DmabufWorkaround::Never};
    return s;
}

// Uses a different comparison for each mode: values for the text reader, rewritten text for the
// value reader. Together they catch a loss in reading and a loss in writing.
TEST(SettingsWire, NonDefaultGroupsRoundTripInBothModes) {
    const Settings s = non_default_settings();
    // A value in the builder that breaks a validation rule stops the test here, before any round
    // trip is blamed for it.
    ASSERT_TRUE(validate_settings(s).has_value());
    // Casting the index to the enum reaches every group only while the enumerators run from 0
    // without gaps up to kSettingsGroupCount. A group added to the enum is then covered without a
    // change here.
    for (std::size_t i = 0; i < kSettingsGroupCount; ++i) {
        auto group = static_cast<SettingsGroup>(i);
        SettingsUpdate value = settings_group_value(s, group);
        std::string text = write_settings_group(value);
        auto from_text = read_settings_group_text(group, text);
        ASSERT_TRUE(from_text.has_value()) << from_text.error();
        // Both updates are applied to a fresh default Settings and the results compared in full.
        // This checks the group's fields and also that the value read back lands in the same group
        // as the original.
        EXPECT_EQ(apply_settings_update(Settings{}, *from_text),
                  apply_settings_update(Settings{}, value))
            << text;
        auto from_value = read_settings_group_value(group, json_from_text(text));
        ASSERT_TRUE(from_value.has_value()) << from_value.error();
        // Equal text after a second write means that the parsed-value route kept everything the
        // text can express.
        EXPECT_EQ(write_settings_group(*from_value), text);
    }
    // The whole document takes the same trip in one go, which also covers the group keys around
    // the single groups.
    EXPECT_EQ(wire::read_json_text<Settings>(wire::write_json(s)).value(), s);
}

// Checks the spelling of chosen values, which a round trip alone cannot do: a writer and a reader
// that agree on a wrong form would still pass there. The longer groups are searched for fragments,
// and the full text is printed when one is missing.
TEST(SettingsWire, ValuesAreWrittenInTheirExactForms) {
    const Settings s = non_default_settings();
    EXPECT_EQ(
        write_settings_group(s.library),
        R"({"path":"/music","artistSeparators":["feat.",","],"coverCacheMb":800,"ledgerSnapshotsKeep":365,"autoBackupHistory":false})");
    // Maps in key order, floats shortest with a fraction, buffer lengths as digit strings.
    std::string general = write_settings_group(s.general);
    // The builder listed "playback.toggle" first, so finding "app.settings" ahead of it shows key
    // order rather than order of insertion.
    EXPECT_NE(
        general.find(
            R"("shortcutBindings":{"app.settings":[],"playback.toggle":["Space","Ctrl+Shift+M"]})"),
        std::string::npos)
        << general;
    std::string audio = write_settings_group(s.audio);
    // The comma after 0.1 is part of the match and ends the number, so a longer spelling such as
    // 0.10000000000000001 would not be found.
    EXPECT_NE(audio.find(R"("preampDb":-3.5,"fallbackGainDb":0.1,)"), std::string::npos) << audio;
    EXPECT_NE(audio.find(R"("bufferMs":"100")"), std::string::npos) << audio;
    // Spans the end of the second curve and the start of the third: 12.0 sits at [1][9] and -0.25
    // at [2][0], so swapped curves or gains fail here.
    EXPECT_NE(audio.find(R"(0.0,12.0],[-0.25,)"), std::string::npos) << audio;
    std::string layout = write_settings_group(s.layout);
    // Shows the empty tracks list as [] instead of null, and the view's name with both of its
    // blanks.
    EXPECT_NE(
        layout.find(
            R"("tableColumns":{"tracks":[],"search":["album","year"]},"trackViews":[{"id":"v1","name":" Loud ","sort":"added","dir":"desc","columns":["bpm"],"text":"genre:rock","liked":true}])"),
        std::string::npos)
        << layout;
    // An integer given for a float is read and written back with a fraction; a value that is
    // not finite is written as null.
    auto audio_int = read_settings_group_text(SettingsGroup::Audio, R"({"preampDb":3})");
    ASSERT_TRUE(audio_int.has_value());
    EXPECT_NE(write_settings_group(*audio_int).find(R"("preampDb":3.0)"), std::string::npos);
    AudioSettings nan_audio;
    // Infinity is the case tried. JSON has no number for it, so the writer needs a substitute to
    // keep the output parseable.
    nan_audio.preamp_db = std::numeric_limits<double>::infinity();
    EXPECT_NE(write_settings_group(nan_audio).find(R"("preampDb":null)"), std::string::npos);
}

// One input for one group, with the full error text expected from the reader. The reason is
// printed on failure and should be enough to find the row.
struct Refusal {
    const char* reason;
    SettingsGroup group;
    std::string input;
    std::string error;  // empty: the input reads
};

// Reads every row as a parsed value. The wording follows a fixed split: a JSON kind the field
// cannot take is an "invalid type", while the right kind outside the range is an "invalid value".
// So for a u32, -1 is an invalid value but 3000.0 is an invalid type, since a whole float is still
// a float. Only the width of the type bounds a number at this stage: 4294967295 reads as a u32 and
// 4294967296 does not, and 70000 exceeds the 65535 of a u16.
TEST(SettingsWire, RefusalsByValueKind) {
    using G = SettingsGroup;
    // Records are accepted as objects or as arrays by position, and their errors have an order. A
    // track view has seven required keys, so an array of six is refused for its length. With name
    // and liked both missing, name is reported because it comes earlier. With name missing and
    // text null, the null is reported, since present keys are read before missing ones are looked
    // for. Enumerations take a name or an object with that name as single key and null as its
    // value, and names match exactly, case and blanks included.
    const Refusal rows[] = {
        // u32
        {"u32 given -1", G::Playback, R"({"fadeOnPauseMs":-1})",
         "invalid value: integer `-1`, expected u32"},
        {"u32 given 1.5", G::Library, R"({"coverCacheMb":1.5})",
         "invalid type: floating point `1.5`, expected u32"},
        {"u32 given a whole float", G::Playback, R"({"fadeDurationMs":3000.0})",
         "invalid type: floating point `3000.0`, expected u32"},
        {"u32 given digits as text", G::Playback, R"({"fadeDurationMs":"3000"})",
         "invalid type: string \"3000\", expected u32"},
        {"u32 beyond its range", G::Playback, R"({"sleepFadeMs":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {"u32 at its maximum reads", G::Playback, R"({"sleepFadeMs":4294967295})", ""},
        // u16
        {"u16 beyond its range", G::Layout, R"({"sidebarWidth":70000})",
         "invalid value: integer `70000`, expected u16"},
        {"u16 given -1", G::Layout, R"({"sidebarWidth":-1})",
         "invalid value: integer `-1`, expected u16"},
        // i32
        {"i32 beyond its range", G::Lyrics, R"({"globalOffsetMs":2147483648})",
         "invalid value: integer `2147483648`, expected i32"},
        {"i32 negative reads", G::Lyrics, R"({"globalOffsetMs":-1500})", ""},
        // f64
        {"f64 given text", G::Audio, R"({"preampDb":"0"})",
         "invalid type: string \"0\", expected f64"},
        {"f64 given an integer reads", G::Audio, R"({"fallbackGainDb":-2})", ""},
        // booleans and strings
        {"a boolean given 1", G::General, R"({"closeToTray":1})",
         "invalid type: integer `1`, expected a boolean"},
        {"a boolean given null", G::Online, R"({"enabled":null})",
         "invalid type: null, expected a boolean"},
        {"a string given a number", G::General, R"({"language":5})",
         "invalid type: integer `5`, expected a string"},
        {"a map value of the wrong kind", G::General,
         R"({"shortcutBindings":{"playback.toggle":"Space"}})",
         "invalid type: string \"Space\", expected a sequence"},
        {"a map given an array", G::General, R"({"globalShortcuts":[]})",
         "invalid type: sequence, expected a map"},
        // enumerations
        {"an unknown enum spelling", G::Audio, R"({"eqPreset":"bass_boost"})",
         "unknown variant `bass_boost`, expected one of `flat`, `bassBoost`, `trebleBoost`, "
         "`vocal`, `loudness`, `custom1`, `custom2`, `custom3`"},
        {"the enum object form with null reads", G::Audio, R"({"replayGainMode":{"album":null}})",
         ""},
        {"the enum object form with a value", G::Playback, R"({"resumeOnStart":{"off":1}})",
         "invalid type: integer `1`, expected unit"},
        {"the enum object form with an unknown name", G::Audio,
         R"({"resamplerQuality":{"high ":null}})",
         "unknown variant `high `, expected one of `fast`, `balanced`, `high`"},
        {"an enum object of two keys", G::General, R"({"compactStart":{"bar":null,"strip":null}})",
         "invalid value: map, expected map with a single key"},
        {"an enum given a number", G::General, R"({"compactStart":2})",
         "invalid type: integer `2`, expected string or map"},
        {"a buffer length as a number", G::Audio, R"({"bufferMs":20})",
         "invalid type: integer `20`, expected string or map"},
        {"a buffer length outside the set", G::Audio, R"({"bufferMs":"30"})",
         "unknown variant `30`, expected one of `auto`, `20`, `50`, `100`, `200`"},
        {"a log level in capitals", G::Advanced, R"({"logLevel":"DEBUG"})",
         "unknown variant `DEBUG`, expected one of `error`, `warn`, `info`, `debug`, `trace`"},
        {"a lyrics size in snake case", G::Lyrics, R"({"fontSize":"extra_large"})",
         "unknown variant `extra_large`, expected one of `small`, `medium`, `large`, `extraLarge`"},
        {"the font variant name", G::Appearance, R"({"fontMono":"JetbrainsMono"})",
         "unknown variant `JetbrainsMono`, expected one of `theme`, `system`, `inter`, `outfit`, "
         "`jetbrains_mono`"},
        // records and fixed lists
        {"a group given null", G::Audio, "null",
         "invalid type: null, expected struct AudioSettings"},
        {"a group given text", G::Playback, R"("x")",
         "invalid type: string \"x\", expected struct PlaybackSettings"},
        {"an array form longer than the record", G::Advanced, R"(["info","auto",1])",
         "invalid length 3, expected fewer elements in array"},
        {"null is no placeholder in the array form", G::Advanced, R"([null])",
         "invalid type: null, expected string or map"},
        {"two curves instead of three", G::Audio,
         R"({"eqCustom":[[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0]]})",
         "invalid length 2, expected an array of length 3"},
        {"a curve of eleven gains", G::Audio,
         R"({"eqCustom":[[0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0]]})",
         "invalid length 11, expected fewer elements in array"},
        {"eqCustom given an object", G::Audio, R"({"eqCustom":{}})",
         "invalid type: map, expected an array of length 3"},
        {"table columns given null", G::Layout, R"({"tableColumns":null})",
         "invalid type: null, expected struct TableColumns"},
        {"a track view missing a key", G::Layout,
         R"({"trackViews":[{"id":"v","name":"n","sort":"s","dir":"asc","columns":[],"text":""}]})",
         "missing field `liked`"},
        {"a track view missing two keys names the first", G::Layout,
         R"({"trackViews":[{"id":"v","sort":"s","dir":"asc","columns":[],"text":""}]})",
         "missing field `name`"},
        {"a malformed key before a missing one", G::Layout,
         R"({"trackViews":[{"id":"v","sort":"s","dir":"asc","columns":[],"text":null}]})",
         "invalid type: null, expected a string"},
        {"a track view array one short", G::Layout, R"({"trackViews":[["v","n","s","asc",[],""]]})",
         "invalid length 6, expected struct TrackView with 7 elements"},
        {"a track view array one long", G::Layout,
         R"({"trackViews":[["v","n","s","asc",[],"",true,1]]})",
         "invalid length 8, expected fewer elements in array"},
        {"a view direction in capitals", G::Layout,
         R"({"trackViews":[{"id":"v","name":"n","sort":"s","dir":"ASC","columns":[],"text":"","liked":false}]})",
         "unknown variant `ASC`, expected `asc` or `desc`"},
        // keys
        {"an unknown key is skipped unexamined", G::General, R"({"close_to_tray":{"x":[1]}})", ""},
        {"two malformed keys: the first by bytes", G::Playback,
         R"({"sleepFadeMs":-1,"fadeDurationMs":-2})", "invalid value: integer `-2`, expected u32"},
    };
    for (const auto& row : rows) {
        // Parsing first loses the order in which the keys were typed. In the last row
        // fadeDurationMs is therefore met before sleepFadeMs, because "f" sorts before "s", and -2
        // is reported although -1 was typed first.
        auto parsed = read_settings_group_value(row.group, json_from_text(row.input));
        // A successful read counts as the empty string, so one comparison covers both outcomes: a
        // refusal that was not expected shows its text, and an input that wrongly reads shows an
        // empty string against the expected error.
        EXPECT_EQ(parsed ? std::string() : parsed.error(), row.error) << row.reason;
    }
}

// Fixes the two points on which the modes part. Code that swaps one reader for the other changes
// which error a user sees and whether a repeated key is an error at all.
TEST(SettingsWire, StoredTextKeepsTextOrderAndRefusesRepeats) {
    // The same two malformed keys: stored text reports the first in the text.
    auto text = read_settings_group_text(SettingsGroup::Playback,
                                         R"({"sleepFadeMs":-1,"fadeDurationMs":-2})");
    ASSERT_FALSE(text.has_value());
    // -1 belongs to sleepFadeMs, which stands first in the text; the parsed mode answers -2 for
    // the same input.
    EXPECT_EQ(text.error(), "invalid value: integer `-1`, expected u32");
    auto repeated =
        read_settings_group_text(SettingsGroup::Online, R"({"lyrics":true,"lyrics":false})");
    ASSERT_FALSE(repeated.has_value());
    // Both values are well formed, so the repeat alone causes the refusal.
    EXPECT_EQ(repeated.error(), "duplicate field `lyrics`");
    // A parsed value keeps the last occurrence instead.
    auto parsed = read_settings_group_value(SettingsGroup::Online,
                                            json_from_text(R"({"lyrics":true,"lyrics":false})"));
    ASSERT_TRUE(parsed.has_value());
    // The first occurrence was true, so false shows that it was replaced by the second.
    EXPECT_FALSE(std::get<OnlineSettings>(*parsed).lyrics);
}

// Missing keys are filled from the group's own defaults, both in the object form and in an array
// that ends early.
TEST(SettingsWire, PartialGroupsTakeDefaultsForMissingKeys) {
    auto general = read_settings_group_text(SettingsGroup::General, R"({"closeToTray":true})");
    ASSERT_TRUE(general.has_value());
    GeneralSettings expected_general;
    expected_general.close_to_tray = true;
    // Comparing the whole group shows that closeToTray changed and that nothing else did.
    EXPECT_EQ(std::get<GeneralSettings>(*general), expected_general);
    auto online = read_settings_group_text(SettingsGroup::Online, R"({"lyrics":true})");
    ASSERT_TRUE(online.has_value());
    // This default is true, so a reader that filled missing booleans with false would be caught
    // here.
    EXPECT_TRUE(std::get<OnlineSettings>(*online).background_idle_only);
    auto short_array = read_settings_group_text(SettingsGroup::Lyrics, "[250]");
    ASSERT_TRUE(short_array.has_value());
    // The single element goes to globalOffsetMs, the first key of the group, and the other three
    // keep their defaults. A track view has no such leniency: its array form must be complete.
    EXPECT_EQ(std::get<LyricsSettings>(*short_array), (LyricsSettings{250}));
}

// Unlike a Refusal row, the input here is the full argument object of the command, with the update
// under its own key.
struct EnvelopeRow {
    const char* reason;
    std::string arguments;
    std::string error;  // empty: decodes
};

// Covers the layer around a group: finding the update, naming the group and handing the value to
// that group's reader. Errors from that reader come through unchanged, as with the value 3 for
// audio.
TEST(SettingsWire, UpdateEnvelope) {
    // The names stand in the order in which the error lists them, so a new group must be added
    // here at the same place.
    const std::string groups =
        "one of `general`, `playback`, `audio`, `library`, `appearance`, `layout`, `lyrics`, "
        "`online`, `advanced`";
    // In the object form the two keys may come in either order and further keys are ignored; when
    // both are missing, group is the one reported. The array form is stricter: it takes the group,
    // then the value, and nothing more. It is read element by element, so ["audio",null,3] fails
    // on the null before the third element is noticed. A number as the group also gets a different
    // text in each form: "string or map" in the object, "variant identifier" in the array.
    const EnvelopeRow rows[] = {
        {"value before group decodes", R"({"update":{"value":{},"group":"audio"}})", ""},
        {"the group as a one-key object", R"({"update":{"group":{"audio":null},"value":{}}})", ""},
        {"a one-key group object holding 1", R"({"update":{"group":{"audio":1},"value":{}}})",
         "invalid type: integer `1`, expected unit"},
        {"an empty group object", R"({"update":{"group":{},"value":{}}})",
         "invalid value: map, expected map with a single key"},
        {"a number as group", R"({"update":{"group":3,"value":{}}})",
         "invalid type: integer `3`, expected string or map"},
        {"a capitalised group", R"({"update":{"group":"Audio","value":{}}})",
         "unknown variant `Audio`, expected " + groups},
        {"group without value", R"({"update":{"group":"audio"}})", "missing field `value`"},
        {"value without group", R"({"update":{"value":{}}})", "missing field `group`"},
        {"an empty update", R"({"update":{}})", "missing field `group`"},
        {"a third key is ignored", R"({"update":{"group":"audio","value":{},"x":[1,{}]}})", ""},
        {"the array form", R"({"update":["audio",{}]})", ""},
        {"the array form without a value", R"({"update":["audio"]})",
         "invalid length 1, expected adjacently tagged enum SettingsUpdate"},
        {"an empty array", R"({"update":[]})",
         "invalid length 0, expected adjacently tagged enum SettingsUpdate"},
        {"a number first in the array", R"({"update":[1,{}]})",
         "invalid type: integer `1`, expected variant identifier"},
        {"a third element", R"({"update":["audio",{},3]})",
         "invalid length 3, expected fewer elements in array"},
        {"a bad value before a third element", R"({"update":["audio",null,3]})",
         "invalid type: null, expected struct AudioSettings"},
        {"an update of null", R"({"update":null})",
         "invalid type: null, expected adjacently tagged enum SettingsUpdate"},
        {"no update key", R"({"other":1})", "command update_settings missing required key update"},
        {"a bad group value", R"({"update":{"group":"audio","value":3}})",
         "invalid type: integer `3`, expected struct AudioSettings"},
    };
    for (const auto& row : rows) {
        auto update = deserialize_settings_update(json_from_text(row.arguments));
        EXPECT_EQ(update ? std::string() : update.error(), row.error) << row.reason;
    }
    // The rows only tell whether an input decodes; this one looks at what comes out.
    auto update = deserialize_settings_update(
        json_from_text(R"({"update":{"group":"audio","value":{"eqEnabled":true}}})"));
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(settings_update_group(*update), SettingsGroup::Audio);
    EXPECT_TRUE(std::get<AudioSettings>(*update).eq_enabled);
    // The 34 characters run from the opening brace into the first key of the audio group, enough
    // to show group written before value. The number must be changed together with the literal.
    EXPECT_EQ(wire::write_json(*update).substr(0, 34), R"({"group":"audio","value":{"resampl)");
}

// An update is never merged key by key with the current settings. A sender that wants to change
// one key has to send the group's other values along with it.
TEST(SettingsWire, ApplyReplacesOneWholeGroup) {
    Settings current = non_default_settings();
    // An update naming one key resets every other key of that group to its default.
    auto update = deserialize_settings_update(
        json_from_text(R"({"update":{"group":"playback","value":{"fadeEnabled":true}}})"));
    ASSERT_TRUE(update.has_value());
    Settings next = apply_settings_update(current, *update);
    PlaybackSettings expected;
    expected.fade_enabled = true;
    // The duration is back at its default 2500 rather than the 4000 held before, as the update did
    // not name it.
    EXPECT_EQ(next.playback, expected);
    Settings others = next;
    // Putting the old playback group back should make the two Settings equal again, which shows
    // that nothing outside that group was touched.
    others.playback = current.playback;
    EXPECT_EQ(others, current);
    auto general =
        deserialize_settings_update(json_from_text(R"({"update":{"group":"general","value":{}}})"));
    ASSERT_TRUE(general.has_value());
    // An empty value is a valid update and works as a reset of the group.
    EXPECT_EQ(apply_settings_update(current, *general).general, GeneralSettings{});
}

}  // namespace
}  // namespace zuno::domain
