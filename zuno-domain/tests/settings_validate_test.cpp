// Settings validation: one table of cases per group, each row with the exact failure (or none).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "json_from_text.hpp"
#include "zuno/domain/settings/backup_and_report.hpp"
#include "zuno/domain/settings/language.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::domain {
namespace {

// One case: change is applied to default settings, then the outcome is compared with field and
// message. For a valid row the message is not looked at.
struct Row {
    const char* reason;
    std::function<void(Settings&)> change;
    std::string field;  // empty: valid
    std::string message;
};

using zuno::testing::repeated_text;

// Makes n distinct short ids, "id0", "id1" and so on. They satisfy the rules for single entries
// and for repeats, so a failure in a row that uses them comes from the count.
std::vector<std::string> ids(std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back("id" + std::to_string(i));
    }
    return out;
}

// A view that passes validation as it stands, so a case can spoil one part of it. The values after
// the name are sort, direction, columns, filter text and the liked flag, in declaration order.
TrackView view(std::string id = "v1", std::string name = "Loud") {
    return TrackView{std::move(id), std::move(name), "added", ViewSortDir::Asc, {}, "", false};
}

// Runs a table against one group. Each row starts from fresh defaults, so rows don't affect one
// another. The group is checked alone and as part of the whole settings, and both must give the
// same answer, which works because a row changes just the group under test.
void run(const std::vector<Row>& rows, SettingsGroup group) {
    for (const auto& row : rows) {
        Settings s;
        row.change(s);
        auto check = validate_settings_update(settings_group_value(s, group));
        // Holds for failing rows too: the whole check has to report the same group, field and
        // message as the group's own check.
        EXPECT_EQ(validate_settings(s), check) << row.reason;
        if (row.field.empty()) {
            // The message is chosen with a conditional because error() may not be read while check
            // holds a value.
            EXPECT_TRUE(check.has_value())
                << row.reason << ": " << (check ? "" : check.error().message);
            continue;
        }
        // Has to stop before error() is read below. It leaves run(), so the remaining rows of that
        // table are skipped.
        ASSERT_FALSE(check.has_value()) << row.reason;
        EXPECT_EQ(check.error().group, group) << row.reason;
        EXPECT_EQ(check.error().field, row.field) << row.reason;
        EXPECT_EQ(check.error().message, row.message) << row.reason;
    }
}

// The messages are compared in full, so a changed limit or wording has to be changed here as well.
const std::string kLanguage = "must be one of [\"en\", \"pt-BR\"]";
// The 0 is the position of the failing entry, so this text fits just the rows whose first entry is
// bad.
const std::string kEntry0 = "entry 0 must be 1..=200 characters without control characters";
const std::string kAccel =
    "an accelerator is Ctrl, Alt, Shift or Super plus a key (or a media or function key)";
const std::string kActionId = "an action id is 1 to 64 of a-z, 0-9, '.' and '_'";
const std::string kBinding = "a binding is 1 to 40 characters, no control characters";

TEST(SettingsValidate, General) {
    // Turns a change to the general group into a change to Settings. The generic parameter lets a
    // row name just the field it sets. The other tests build the same kind of wrapper for their
    // group.
    auto g = [](auto f) { return [f](Settings& s) { f(s.general); }; };
    // Sets a single system-wide shortcut. The strings are captured by value, since the parameters
    // are gone by the time run() calls the lambda. The rows using it show that an ordinary key
    // needs a modifier other than Shift, while function keys F1 to F24 and media keys may stand
    // alone: "F05" passes, "F0", "F25" and "F100" fail.
    auto global = [](std::string id, std::string accel) {
        return [=](Settings& s) { s.general.global_shortcuts = {{id, accel}}; };
    };
    // hundred gets a0 to a99, and hundred_one gets a100 plus a copy of those, 101 in total. The
    // binding lists are empty, which is valid, so the number of actions is the one thing that
    // differs.
    std::map<std::string, std::vector<std::string>> hundred, hundred_one;
    for (int i = 0; i < 101; ++i) {
        (i < 100 ? hundred : hundred_one)["a" + std::to_string(i)] = {};
    }
    hundred_one.insert(hundred.begin(), hundred.end());
    // Lengths are counted in characters and not bytes: 200 two-byte letters are 400 bytes and
    // pass, while 201 plain letters fail. Where a row breaks two rules, the expected field and
    // message show which is checked first.
    run(
        {
            {"the default group", [](Settings&) {}, "", ""},
            {"pt-BR", g([](auto& x) { x.language = "pt-BR"; }), "", ""},
            {"pt-br is not pt-BR", g([](auto& x) { x.language = "pt-br"; }), "language", kLanguage},
            {"en-US", g([](auto& x) { x.language = "en-US"; }), "language", kLanguage},
            {"empty language", g([](auto& x) { x.language = ""; }), "language", kLanguage},
            {"20 recent searches", g([](auto& x) { x.recent_searches = ids(20); }), "", ""},
            {"21 recent searches, counted before any entry", g([](auto& x) {
                 // Twenty good entries plus an empty one make 21. If entries were checked before
                 // the count, the message would name entry 20 instead.
                 x.recent_searches = ids(20);
                 x.recent_searches.push_back("");
             }),
             "recentSearches", "at most 20 entries"},
            {"200 two-byte characters",
             g([](auto& x) { x.recent_searches = {repeated_text("é", 200)}; }), "", ""},
            {"201 characters", g([](auto& x) { x.recent_searches = {repeated_text("a", 201)}; }),
             "recentSearches", kEntry0},
            {"three blanks", g([](auto& x) { x.recent_searches = {"   "}; }), "recentSearches",
             kEntry0},
            {"an empty entry", g([](auto& x) { x.recent_searches = {""}; }), "recentSearches",
             kEntry0},
            {"a tab", g([](auto& x) { x.recent_searches = {"a\tb"}; }), "recentSearches", kEntry0},
            {"U+0085", g([](auto& x) { x.recent_searches = {"a\xC2\x85"}; }), "recentSearches",
             kEntry0},
            {"blanks around a word", g([](auto& x) { x.recent_searches = {"  word  "}; }), "", ""},
            {"entries differing in case", g([](auto& x) {
                 // Repeats are found by exact comparison, without folding case.
                 x.recent_searches = {"Abc", "abc"};
             }),
             "", ""},
            {"x, y, x", g([](auto& x) {
                 // The position reported is that of the second "x", counted from zero, not that of
                 // the first.
                 x.recent_searches = {"x", "y", "x"};
             }),
             "recentSearches", "entry 2 repeats an earlier one"},
            {"the position of a later bad entry", g([](auto& x) {
                 // Entry 0 is fine, so the message names 1 and the shared kEntry0 text does not
                 // fit.
                 x.recent_searches = {"x", ""};
             }),
             "recentSearches", "entry 1 must be 1..=200 characters without control characters"},
            {"100 binding actions", g([&](auto& x) { x.shortcut_bindings = hundred; }), "", ""},
            {"101 binding actions", g([&](auto& x) { x.shortcut_bindings = hundred_one; }),
             "shortcutBindings", "at most 100 actions"},
            {"a 64-character action id", g([](auto& x) {
                 // The upper bound of 64 is inclusive. The empty list of bindings is valid as
                 // well.
                 x.shortcut_bindings = {{repeated_text("a", 64), {}}};
             }),
             "", ""},
            {"a 65-character action id", g([](auto& x) {
                 x.shortcut_bindings = {{repeated_text("a", 65), {}}};
             }),
             "shortcutBindings", kActionId},
            {"an empty action id", g([](auto& x) {
                 x.shortcut_bindings = {{"", {}}};
             }),
             "shortcutBindings", kActionId},
            {"an upper-case action id", g([](auto& x) {
                 // Just the capital P breaks the rule, since the dot is allowed.
                 x.shortcut_bindings = {{"Playback.toggle", {}}};
             }),
             "shortcutBindings", kActionId},
            {"a dash in an action id", g([](auto& x) {
                 // Action ids refuse a dash, although theme ids and layout ids accept one.
                 x.shortcut_bindings = {{"playback-toggle", {}}};
             }),
             "shortcutBindings", kActionId},
            {"five bindings", g([](auto& x) {
                 // One more than the limit, with bindings that are valid by themselves.
                 x.shortcut_bindings = {{"a", {"A", "B", "C", "D", "E"}}};
             }),
             "shortcutBindings", "at most 4 bindings per action"},
            {"comma, question mark and 40 characters", g([](auto& x) {
                 // Bindings are free text within their length, so a comma is fine here, while
                 // "Ctrl+," is refused as a system-wide accelerator below.
                 x.shortcut_bindings = {{"a", {"Ctrl+,", "?", repeated_text("k", 40)}}};
             }),
             "", ""},
            {"a 41-character binding", g([](auto& x) {
                 x.shortcut_bindings = {{"a", {repeated_text("k", 41)}}};
             }),
             "shortcutBindings", kBinding},
            {"an empty binding", g([](auto& x) {
                 x.shortcut_bindings = {{"a", {""}}};
             }),
             "shortcutBindings", kBinding},
            {"a binding with a tab", g([](auto& x) {
                 x.shortcut_bindings = {{"a", {"A\tB"}}};
             }),
             "shortcutBindings", kBinding},
            {"the same binding under two actions", g([](auto& x) {
                 // Repeats across actions are allowed for bindings, unlike system-wide shortcuts,
                 // where two actions may not share an accelerator.
                 x.shortcut_bindings = {{"a", {"Space"}}, {"b", {"Space"}}};
             }),
             "", ""},
            {"an action without a system-wide shortcut", global("playback.stop", "Ctrl+Alt+S"),
             "globalShortcuts", "playback.stop cannot have a system-wide shortcut"},
            {"Shift alone is not enough", global("playback.next", "Shift+N"), "globalShortcuts",
             kAccel},
            {"Shift with a function key", global("playback.next", "Shift+F9"), "", ""},
            {"a media key", global("playback.next", "MediaTrackNext"), "", ""},
            {"F05 with a leading zero", global("playback.next", "F05"), "", ""},
            {"F0", global("playback.next", "F0"), "globalShortcuts", kAccel},
            {"F25", global("playback.next", "F25"), "globalShortcuts", kAccel},
            {"F100", global("playback.next", "F100"), "globalShortcuts", kAccel},
            {"Media-Next", global("playback.next", "Media-Next"), "globalShortcuts", kAccel},
            {"a 17-character media key", global("playback.next", "MediaPlayPauseXYZ"),
             "globalShortcuts", kAccel},
            {"all four modifiers", global("window.toggle", "Ctrl+Shift+Alt+Super+9"), "", ""},
            {"lower-case modifier", global("window.toggle", "ctrl+K"), "globalShortcuts", kAccel},
            {"a modifier twice", global("window.toggle", "Ctrl+Ctrl+K"), "globalShortcuts", kAccel},
            {"an empty key", global("window.toggle", "Ctrl+"), "globalShortcuts", kAccel},
            {"an empty modifier", global("window.toggle", "+K"), "globalShortcuts", kAccel},
            {"a space in the key", global("window.toggle", "Ctrl+Page Up"), "globalShortcuts",
             kAccel},
            {"a comma key", global("window.toggle", "Ctrl+,"), "globalShortcuts", kAccel},
            {"a plain key", global("window.toggle", "K"), "globalShortcuts", kAccel},
            {"two actions on one accelerator", g([](auto& x) {
                 // Both actions may have a system-wide shortcut and the accelerator is well
                 // formed, so sharing it is the sole failure.
                 x.global_shortcuts = {{"playback.next", "Ctrl+Alt+N"},
                                       {"playback.previous", "Ctrl+Alt+N"}};
             }),
             "globalShortcuts", "two actions cannot share an accelerator"},
            {"the same keys in another order", g([](auto& x) {
                 // Accelerators are compared as written, so a different order of modifiers counts
                 // as a different accelerator.
                 x.global_shortcuts = {{"playback.next", "Ctrl+Alt+N"},
                                       {"playback.previous", "Alt+Ctrl+N"}};
             }),
             "", ""},
            {"bindings are reported before global shortcuts", g([](auto& x) {
                 // Both maps are invalid: an empty action id, and the plain key K for "x". The
                 // error names the bindings.
                 x.shortcut_bindings = {{"", {}}};
                 x.global_shortcuts = {{"x", "K"}};
             }),
             "shortcutBindings", kActionId},
        },
        SettingsGroup::General);
}

TEST(SettingsValidate, Playback) {
    auto p = [](auto f) { return [f](Settings& s) { f(s.playback); }; };
    // Bounds are tried on both sides: 500 and 12000 pass, 499 and 12001 fail. The pause and sleep
    // fades have an upper limit only in their messages, 1000 and 120000.
    run(
        {
            {"fade 500", p([](auto& x) { x.fade_duration_ms = 500; }), "", ""},
            {"fade 12000", p([](auto& x) { x.fade_duration_ms = 12000; }), "", ""},
            {"fade 499, crossfade off", p([](auto& x) { x.fade_duration_ms = 499; }),
             "fadeDurationMs", "must be between 500 and 12000"},
            {"fade 12001", p([](auto& x) { x.fade_duration_ms = 12001; }), "fadeDurationMs",
             "must be between 500 and 12000"},
            {"pause fade 0 and 1000", p([](auto& x) { x.fade_on_pause_ms = 1000; }), "", ""},
            {"pause fade 1001", p([](auto& x) { x.fade_on_pause_ms = 1001; }), "fadeOnPauseMs",
             "must be at most 1000"},
            {"sleep fade 120000", p([](auto& x) { x.sleep_fade_ms = 120000; }), "", ""},
            {"sleep fade 120001", p([](auto& x) { x.sleep_fade_ms = 120001; }), "sleepFadeMs",
             "must be at most 120000"},
            {"only the first failure", p([](auto& x) {
                 // 100 and 200000 are both out of range. A check returns one failure, and the fade
                 // duration comes before the sleep fade.
                 x.fade_duration_ms = 100;
                 x.sleep_fade_ms = 200000;
             }),
             "fadeDurationMs", "must be between 500 and 12000"},
        },
        SettingsGroup::Playback);
}

TEST(SettingsValidate, Audio) {
    auto a = [](auto f) { return [f](Settings& s) { f(s.audio); }; };
    // One text serves the preamp, the fallback gain and the custom curves, so the field name is
    // what tells them apart.
    const std::string gain = "must be between -12 and 12 dB";
    const std::string device = "a device name is 1 to 256 characters, no control characters";
    // The not-a-number row matters because NaN compares false with both bounds: a test for "below
    // -12 or above 12" would let it pass. Negative zero equals zero and is valid. Device names are
    // counted in characters, so 256 two-byte letters, 512 bytes, still pass.
    run(
        {
            {"preamp -12", a([](auto& x) { x.preamp_db = -12; }), "", ""},
            {"preamp 12", a([](auto& x) { x.preamp_db = 12; }), "", ""},
            {"preamp -0", a([](auto& x) { x.preamp_db = -0.0; }), "", ""},
            {"preamp -12.000001", a([](auto& x) { x.preamp_db = -12.000001; }), "preampDb", gain},
            {"preamp 12.5", a([](auto& x) { x.preamp_db = 12.5; }), "preampDb", gain},
            {"preamp not a number", a([](auto& x) { x.preamp_db = std::nan(""); }), "preampDb",
             gain},
            {"preamp infinite",
             a([](auto& x) { x.preamp_db = -std::numeric_limits<double>::infinity(); }), "preampDb",
             gain},
            {"only the preamp failure", a([](auto& x) {
                 // 13 and 20 both exceed 12 dB, and the preamp is reported because it is checked
                 // first.
                 x.preamp_db = 13;
                 x.fallback_gain_db = 20;
             }),
             "preampDb", gain},
            {"fallback 20", a([](auto& x) { x.fallback_gain_db = 20; }), "fallbackGainDb", gain},
            {"third curve band 10 at 12.5", a([](auto& x) { x.eq_custom[2][9] = 12.5; }),
             "eqCustom", gain},
            {"all gains at -12", a([](auto& x) {
                 // Puts the thirty gains of the three curves on the lower bound, which is
                 // inclusive.
                 for (auto& c : x.eq_custom)
                     c.fill(-12);
             }),
             "", ""},
            {"an empty device name", a([](auto& x) { x.output_device = ""; }), "outputDevice",
             device},
            {"256 two-byte characters",
             a([](auto& x) { x.output_device = repeated_text("é", 256); }), "", ""},
            {"257 characters", a([](auto& x) { x.output_device = repeated_text("a", 257); }),
             "outputDevice", device},
            {"a line break", a([](auto& x) { x.output_device = "Speaker\n"; }), "outputDevice",
             device},
        },
        SettingsGroup::Audio);
    // A named preset has its own ten gains, so the custom curves passed here play no part.
    EXPECT_EQ(eq_preset_gains(EqPreset::Vocal, {}), (EqCurve{-2, -2, -1, 1, 3, 3, 3, 1, 0, -1}));
    std::array<EqCurve, 3> custom{};
    // Custom2 reads index 1: the preset names count from one and the array from zero. The other
    // gains are zero, so a wrong index would give 0 and not 4.5.
    custom[1][0] = 4.5;
    EXPECT_EQ(eq_preset_gains(EqPreset::Custom2, custom)[0], 4.5);
}

TEST(SettingsValidate, Library) {
    auto l = [](auto f) { return [f](Settings& s) { f(s.library); }; };
    // A single message covers the count, the length, blank text and control characters, so the
    // rows tell these rules apart by their input alone.
    const std::string seps =
        "at most 8 separators of 1 to 16 characters, not blank, no control characters";
    const std::string path = "must be a non-empty path without NUL bytes";
    // Separators are measured in characters: six three-byte ones are 18 bytes and pass a limit of
    // 16. The path is measured in bytes, with 4096 as the last valid length. The NUL row passes
    // the length 4 explicitly, because a string built from the literal alone would end at "/a" and
    // be valid.
    run(
        {
            {"cache 50", l([](auto& x) { x.cover_cache_mb = 50; }), "", ""},
            {"cache 20000", l([](auto& x) { x.cover_cache_mb = 20000; }), "", ""},
            {"cache 49", l([](auto& x) { x.cover_cache_mb = 49; }), "coverCacheMb",
             "must be between 50 and 20000"},
            {"cache 20001", l([](auto& x) { x.cover_cache_mb = 20001; }), "coverCacheMb",
             "must be between 50 and 20000"},
            {"snapshots 0", l([](auto& x) { x.ledger_snapshots_keep = 0; }), "ledgerSnapshotsKeep",
             "must be between 1 and 365"},
            {"snapshots 366", l([](auto& x) { x.ledger_snapshots_keep = 366; }),
             "ledgerSnapshotsKeep", "must be between 1 and 365"},
            {"only the cache failure", l([](auto& x) {
                 // The empty separator is invalid too, but the cache size is checked first.
                 x.cover_cache_mb = 10;
                 x.artist_separators = {""};
             }),
             "coverCacheMb", "must be between 50 and 20000"},
            {"no separators", l([](auto& x) { x.artist_separators = {}; }), "", ""},
            {"eight separators", l([](auto& x) { x.artist_separators = ids(8); }), "", ""},
            {"nine separators", l([](auto& x) { x.artist_separators = ids(9); }),
             "artistSeparators", seps},
            {"spaces only", l([](auto& x) { x.artist_separators = {"   "}; }), "artistSeparators",
             seps},
            {"feat.", l([](auto& x) { x.artist_separators = {"feat."}; }), "", ""},
            {"16 characters", l([](auto& x) { x.artist_separators = {repeated_text("x", 16)}; }),
             "", ""},
            {"17 characters", l([](auto& x) { x.artist_separators = {repeated_text("x", 17)}; }),
             "artistSeparators", seps},
            {"six three-byte characters",
             l([](auto& x) { x.artist_separators = {repeated_text("\xE3\x83\xBB", 6)}; }), "", ""},
            {"a tab", l([](auto& x) { x.artist_separators = {"\t/"}; }), "artistSeparators", seps},
            {"an empty path", l([](auto& x) { x.path = ""; }), "path", path},
            {"a NUL byte", l([](auto& x) { x.path = std::string("/a\0b", 4); }), "path", path},
            {"4096 bytes", l([](auto& x) { x.path = repeated_text("a", 4096); }), "", ""},
            {"4097 bytes", l([](auto& x) { x.path = repeated_text("a", 4097); }), "path", path},
        },
        SettingsGroup::Library);
}

TEST(SettingsValidate, Appearance) {
    // Captures the id by value, as the lambda runs after the parameter is gone.
    auto t = [](std::string id) {
        return [id](Settings& s) { s.appearance.active_theme_id = id; };
    };
    const std::string message = "must be a theme id (a-z, 0-9, -; up to 64 characters)";
    // A dash may stand inside or at the end of an id but not at its start, and 64 is the last
    // valid length.
    run(
        {
            {"inner dashes", t("night-owl-2"), "", ""},
            {"one letter", t("a"), "", ""},
            {"64 bytes", t(repeated_text("a", 64)), "", ""},
            {"a dash at the end", t("dark-"), "", ""},
            {"65 bytes", t(repeated_text("a", 65)), "activeThemeId", message},
            {"empty", t(""), "activeThemeId", message},
            {"a leading dash", t("-dark"), "activeThemeId", message},
            {"upper case", t("Dark"), "activeThemeId", message},
            {"an underscore", t("dark_owl"), "activeThemeId", message},
            {"a dot", t("dark.owl"), "activeThemeId", message},
        },
        SettingsGroup::Appearance);
    // With nothing changed, the default settings resolve to the built-in id.
    AppearanceSettings a;
    EXPECT_EQ(effective_theme_id(a), "rirev");
    // The leading dash makes this id invalid, and the lookup answers with the built-in id instead
    // of passing the bad one on.
    a.active_theme_id = "-bad";
    EXPECT_EQ(effective_theme_id(a), "rirev");
    a.active_theme_id = "night";
    EXPECT_EQ(effective_theme_id(a), "night");
    Settings s;
    s.appearance.active_theme_id = "Bad";
    // Reading error() relies on the validation failing, which the capital B ensures. The full text
    // joins the group, the JSON name of the field and the rule's message.
    EXPECT_EQ(invalid_setting_message(validate_settings(s).error()),
              "invalid Appearance setting `activeThemeId`: must be a theme id (a-z, 0-9, -; up to "
              "64 characters)");
}

TEST(SettingsValidate, LayoutTableColumnsAndViews) {
    auto l = [](auto f) { return [f](Settings& s) { f(s.layout); }; };
    // Shared by the order, hidden and table column lists. The field tells which list failed, with
    // a dotted name such as tableColumns.search for the nested ones.
    const std::string id_list = "must be at most 32 ids of a-z, 0-9, - and _ (up to 32 characters)";
    // The id, sort and columns of a view share this text, so it does not say which of the three is
    // wrong.
    const std::string plain = "a view's id, sort and columns must be short plain ids";
    const std::string name = "a view's name must be 1 to 40 characters, without control characters";
    const std::string text =
        "a view's filter text must be at most 200 characters, without control characters";
    // Replaces the list of views with one view. The view is captured by value in the lambda that
    // is kept, while l is used by reference just during this call.
    auto with_view = [&](TrackView v) { return l([v](auto& x) { x.track_views = {v}; }); };
    // The helper view() takes just an id and a name, so views with another bad or unusual part are
    // built here, one change apiece.
    TrackView upper_sort = view();
    upper_sort.sort = "Added";
    TrackView many_columns = view();
    // 33 is one more than the limit, and the ids are valid by themselves.
    many_columns.columns = ids(33);
    TrackView long_text = view();
    long_text.text = repeated_text("a", 201);
    TrackView ok_text = view();
    // 400 bytes but 200 characters, so it is valid: the limit counts characters.
    ok_text.text = repeated_text("é", 200);
    TrackView line_feed = view();
    line_feed.text = "a\nb";
    // A view's name is judged after the blanks around it are removed: 40 letters with a space on
    // each side pass though they make 42 characters, and "ab\t" passes while "a\tb" fails. The
    // empty tracks columns are spelled out as a vector, so the value is a present list with no
    // entries and not an absent one.
    run(
        {
            {"widths at their bounds", l([](auto& x) {
                 // The lowest sidebar width and the highest panel width, both inclusive.
                 x.sidebar_width = 180;
                 x.right_panel_width = 560;
             }),
             "", ""},
            {"sidebar 179", l([](auto& x) { x.sidebar_width = 179; }), "sidebarWidth",
             "must be between 180 and 360"},
            {"sidebar 361, panel 561: the sidebar first", l([](auto& x) {
                 // Each width is one above its bound, so the field reported gives the order of the
                 // checks.
                 x.sidebar_width = 361;
                 x.right_panel_width = 561;
             }),
             "sidebarWidth", "must be between 180 and 360"},
            {"panel 259", l([](auto& x) { x.right_panel_width = 259; }), "rightPanelWidth",
             "must be between 260 and 560"},
            {"32 ids", l([](auto& x) { x.sidebar_order = ids(32); }), "", ""},
            {"33 ids", l([](auto& x) { x.sidebar_order = ids(33); }), "sidebarOrder", id_list},
            {"a 32-byte id", l([](auto& x) { x.home_hidden = {repeated_text("a", 32)}; }), "", ""},
            {"a 33-byte id", l([](auto& x) { x.home_hidden = {repeated_text("a", 33)}; }),
             "homeHidden", id_list},
            {"an empty id", l([](auto& x) { x.sidebar_hidden = {""}; }), "sidebarHidden", id_list},
            {"an upper-case id", l([](auto& x) { x.home_order = {"Recent"}; }), "homeOrder",
             id_list},
            {"a non-ASCII id", l([](auto& x) { x.home_order = {"é"}; }), "homeOrder", id_list},
            {"dashes, underscores, a digit and repeats", l([](auto& x) {
                 // Repeated ids are accepted in these lists, unlike repeated recent searches.
                 x.sidebar_order = {"a-b_c", "7", "7"};
             }),
             "", ""},
            {"tracks columns as an empty list",
             l([](auto& x) { x.table_columns.tracks = std::vector<std::string>{}; }), "", ""},
            {"33 search columns", l([](auto& x) { x.table_columns.search = ids(33); }),
             "tableColumns.search", id_list},
            {"tracks before search", l([](auto& x) {
                 // Both lists are one too long, and tracks is reported before search.
                 x.table_columns.tracks = ids(33);
                 x.table_columns.search = ids(33);
             }),
             "tableColumns.tracks", id_list},
            {"columns before views", l([](auto& x) {
                 // The view has neither id nor name and would fail by itself, yet the columns are
                 // reported.
                 x.table_columns.search = ids(33);
                 x.track_views = {view("", "")};
             }),
             "tableColumns.search", id_list},
            {"twenty views", l([](auto& x) {
                 // The ids run from v0 to v19 and are distinct, while the views share the name
                 // "Loud", which is allowed.
                 for (int i = 0; i < 20; ++i)
                     x.track_views.push_back(view("v" + std::to_string(i)));
             }),
             "", ""},
            {"twenty-one views, counted first", l([](auto& x) {
                 // These views have an empty id and name and repeat one id, so the message about
                 // the count shows that it is checked before any single view.
                 for (int i = 0; i < 21; ++i)
                     x.track_views.push_back(view("", ""));
             }),
             "trackViews", "must be at most 20 views"},
            {"a name of spaces", with_view(view("v", "   ")), "trackViews", name},
            {"40 letters with a space each side",
             with_view(view("v", " " + repeated_text("a", 40) + " ")), "", ""},
            {"41 letters", with_view(view("v", repeated_text("a", 41))), "trackViews", name},
            {"40 two-byte letters", with_view(view("v", repeated_text("é", 40))), "", ""},
            {"a tab inside the name", with_view(view("v", "a\tb")), "trackViews", name},
            {"a tab at the end of the name", with_view(view("v", "ab\t")), "", ""},
            {"an upper-case sort", with_view(upper_sort), "trackViews", plain},
            {"a dot in the id", with_view(view("v.1")), "trackViews", plain},
            {"33 columns", with_view(many_columns), "trackViews", plain},
            {"200 characters of filter", with_view(ok_text), "", ""},
            {"201 characters of filter", with_view(long_text), "trackViews", text},
            {"a line feed in the filter", with_view(line_feed), "trackViews", text},
            {"two views with one id", l([](auto& x) {
                 // The names differ, so the shared id is the sole failure.
                 x.track_views = {view("v", "a"), view("v", "b")};
             }),
             "trackViews", "view ids must be unique"},
            {"two views with one name", l([](auto& x) {
                 // Views are told apart by id, so two may carry the same name.
                 x.track_views = {view("v", "a"), view("w", "a")};
             }),
             "", ""},
        },
        SettingsGroup::Layout);
}

TEST(SettingsValidate, LyricsOnlineAdvancedAndOrder) {
    // The offset is accepted from -30000 to 30000 inclusive, and both neighbours outside are
    // tried.
    auto y = [](int offset) {
        return [offset](Settings& s) { s.lyrics.global_offset_ms = offset; };
    };
    run(
        {
            {"-30000", y(-30000), "", ""},
            {"30000", y(30000), "", ""},
            {"-30001", y(-30001), "globalOffsetMs", "must be within +-30000"},
            {"30001", y(30001), "globalOffsetMs", "must be within +-30000"},
        },
        SettingsGroup::Lyrics);
    // Online and advanced have no rules; the general group is checked before playback.
    Settings s;
    s.online.enabled = true;
    EXPECT_TRUE(validate_settings_update(s.online).has_value());
    // "de" is not a supported language and a fade of 1 is below 500, so both groups are invalid,
    // and the answer has to be the general one.
    s.general.language = "de";
    s.playback.fade_duration_ms = 1;
    auto failure = validate_settings(s).error();
    // Compares the whole failure at once; the members are the message, the field and the group, in
    // that order.
    EXPECT_EQ(failure, (InvalidSetting{kLanguage, "language", SettingsGroup::General}));
}

// The tag is cut at the first '-', '_' or '.', and the part before it decides, without regard to
// case: "pt" gives "pt-BR" whatever the region, and other tags give "en".
TEST(SettingsLanguage, SupportedLanguage) {
    // "ptBR" and "ptx" have no separator after "pt", so their first part is a different word and
    // gives "en". "-pt" has an empty first part.
    const std::pair<const char*, const char*> rows[] = {
        {"pt-BR", "pt-BR"},   {"pt_PT", "pt-BR"}, {"PT", "pt-BR"}, {"pt.UTF-8", "pt-BR"},
        {"pt", "pt-BR"},      {"PT_br", "pt-BR"}, {"en-US", "en"}, {"de-DE", "en"},
        {"ptx", "en"},        {"por", "en"},      {"", "en"},      {"-pt", "en"},
        {"portuguese", "en"}, {"ptBR", "en"},
    };
    for (const auto& [tag, expected] : rows) {
        EXPECT_EQ(supported_language(tag), expected) << tag;
    }
}

// Covers the way from environment variables to a language. The first variable with a usable value
// decides: "C" or "POSIX" ends the search with English and does not fall through to LANG, while an
// empty variable is passed over.
TEST(SettingsLanguage, SystemLanguageFromTheEnvironment) {
    using Env = std::map<std::string, std::string, std::less<>>;
    struct Case {
        const char* reason;
        Env env;
        const char* language;
    };
    // LANGUAGE is a list separated by colons, and its first entry alone counts: "de:pt" gives
    // "en", although "pt" follows and LANG is Portuguese.
    const Case cases[] = {
        {"nothing set", {}, "en"},
        {"LANG alone", {{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
        {"LC_ALL=C wins over LANG", {{"LC_ALL", "C"}, {"LANG", "pt_BR.UTF-8"}}, "en"},
        {"POSIX ends the search", {{"LC_MESSAGES", "POSIX"}, {"LANG", "pt_BR"}}, "en"},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "pt_PT"}, {"LANG", "en_US"}}, "pt-BR"},
        {"LANGUAGE first entry", {{"LANGUAGE", "pt_BR:en"}, {"LANG", "en_US"}}, "pt-BR"},
        {"LANGUAGE names another language", {{"LANGUAGE", "de:pt"}, {"LANG", "pt_BR"}}, "en"},
        {"an empty LANGUAGE is skipped", {{"LANGUAGE", ""}, {"LANG", "pt_BR"}}, "pt-BR"},
        {"empty variables are skipped", {{"LC_ALL", ""}, {"LANG", "pt"}}, "pt-BR"},
    };
    for (const auto& c : cases) {
        // Stands in for the real environment, so the result does not depend on the machine. An
        // unset variable gives nullopt and a set but empty one gives "", which lets the rows test
        // both.
        auto lookup = [&](std::string_view name) -> std::optional<std::string> {
            // The map's transparent comparator allows a search by string_view without building a
            // string first.
            auto it = c.env.find(name);
            // The second branch names its type because nullopt and a plain string have no common
            // type for the conditional.
            return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        EXPECT_EQ(supported_language(system_language_tag(lookup)), c.language) << c.reason;
    }
}

// One group that can't be decoded doesn't spoil the others: layout fails here, yet audio and
// lyrics still give values.
TEST(SettingsBackupAndReport, BackupGroupsAreDecodedOneByOne) {
    auto outcomes = read_backup_settings(json_from_text(
        R"({"layout":{"sidebarWidth":240.0},"online":{"enabled":true},"audio":{"bufferMs":"50"},
            "lyrics":{"globalOffsetMs":-2147483648},"Advanced":{}})"));
    // The outcomes come in the order audio, layout, lyrics, although the text lists layout first.
    // The exact count also guards the indexes below.
    ASSERT_EQ(outcomes.size(), 3u);  // online is never read, "Advanced" names no group
    EXPECT_EQ(outcomes[0].group, SettingsGroup::Audio);
    ASSERT_TRUE(outcomes[0].value.has_value());
    // std::get throws if the value holds another group's type. The audio object names just its
    // buffer, so absent fields are no error, and the string "50" becomes Ms50.
    EXPECT_EQ(std::get<AudioSettings>(*outcomes[0].value).buffer_ms, BufferMs::Ms50);
    EXPECT_EQ(outcomes[1].group, SettingsGroup::Layout);
    EXPECT_FALSE(outcomes[1].value.has_value());
    // 240.0 is a whole number but is written as a floating point value, and an integer field
    // refuses it.
    EXPECT_EQ(outcomes[1].error, "invalid type: floating point `240.0`, expected u16");
    EXPECT_EQ(outcomes[2].group, SettingsGroup::Lyrics);
    ASSERT_TRUE(outcomes[2].value.has_value());
    // Decoding checks the type and not the range: the smallest 32-bit number is read without error
    // and is refused only by the validation, whose limit is -30000.
    EXPECT_FALSE(validate_settings_update(*outcomes[2].value).has_value());
}

TEST(SettingsBackupAndReport, ReportValueSortsEveryObjectsKeys) {
    Settings s;
    // JSON has no NaN, so this value has to come out as null below.
    s.audio.preamp_db = std::numeric_limits<double>::quiet_NaN();
    // Adds an object inside an array, so the sorting is checked at that depth too.
    s.layout.track_views = {view()};
    // nlohmann::json keeps an object's members in a sorted map, so the loop below visits the keys
    // in alphabetical order and not in declaration order.
    nlohmann::json report = settings_to_report_value(s);
    std::string order;
    for (auto it = report.begin(); it != report.end(); ++it) {
        order += it.key() + " ";
    }
    EXPECT_EQ(order, "advanced appearance audio general layout library lyrics online playback ");
    // A nested group is sorted as well: its first key is the alphabetically smallest one.
    EXPECT_EQ(report["general"].begin().key(), "closeToTray");
    EXPECT_TRUE(report["audio"]["preampDb"].is_null());
    // The text is compared instead of the number, because 0 and 0.0 are equal as values but are
    // written differently.
    EXPECT_EQ(report["audio"]["fallbackGainDb"].dump(), "0.0");
    // An unset library path and unset table columns are written as null and not left out.
    EXPECT_TRUE(report["library"]["path"].is_null());
    EXPECT_TRUE(report["layout"]["tableColumns"]["tracks"].is_null());
    EXPECT_EQ(
        report["layout"]["trackViews"][0].dump(),
        R"({"columns":[],"dir":"asc","id":"v1","liked":false,"name":"Loud","sort":"added","text":""})");
    std::string appearance = report["appearance"].dump();
    // Compares positions in the written text, so it checks the order of the output itself:
    // fontDisplay, fontMono, fontUi.
    EXPECT_LT(appearance.find("fontDisplay"), appearance.find("fontMono"));
    EXPECT_LT(appearance.find("fontMono"), appearance.find("fontUi"));
}

}  // namespace
}  // namespace zuno::domain
