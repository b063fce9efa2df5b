// The wire declarations of the types in appearance.hpp: their descriptions and codecs.
#include "zuno/domain/settings/appearance.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<VisualizerFps> {
    static const auto& get() {
        // The names are words because they are identifiers, so the wire carries "thirty" and not
        // the number 30. Sixty raises both the drawing and the analysis rate, while Display raises
        // the drawing alone: on a 144 Hz screen there are nearly five draws for each of the 30
        // analysis frames, and smoothing fills the steps between them.
        static const auto d =
            choice<VisualizerFps>("VisualizerFps", "zuno_domain::settings")
                .doc({"The frame rate of visualizers."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(VisualizerFps::Thirty, "Thirty")
                        .doc({"Draw at most 30 times a second."}),
                    variant(VisualizerFps::Sixty, "Sixty")
                        .doc({"Draw at most 60 times a second, with 60 analysis frames a "
                              "second."}),
                    variant(VisualizerFps::Display, "Display")
                        .doc({"Draw at the display's rate (smoothed between 30 analysis frames a "
                              "second)."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(VisualizerFps)

template <>
struct Declare<FontChoice> {
    static const auto& get() {
        // The spelling of "JetbrainsMono", with a small b, matters: SnakeCase splits at capitals
        // and gives "jetbrains_mono", while "JetBrainsMono" would give "jet_brains_mono" and no
        // longer match settings that were already saved. Theme and System are not fonts but rules
        // for finding one, and they differ when the active theme sets its own typography: Theme
        // follows it and System ignores it.
        static const auto d =
            choice<FontChoice>("FontChoice", "zuno_domain::settings")
                .doc({"A font the user picks for one role (interface, display, monospace). The "
                      "named families come",
                      "with the app's own font files (Latin and Latin Extended subsets, SIL Open "
                      "Font License 1.1),",
                      "so they render the same on every machine and need no network."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(FontChoice::Theme, "Theme")
                        .doc({"Whatever the active theme asks for (its typography, else the "
                              "system stack)."}),
                    variant(FontChoice::System, "System")
                        .doc({"The operating system's own interface font, whatever the theme "
                              "asks for."}),
                    variant(FontChoice::Inter, "Inter")
                        .doc({"Inter, a neutral sans for interfaces."}),
                    variant(FontChoice::Outfit, "Outfit")
                        .doc({"Outfit, a geometric sans for headings."}),
                    variant(FontChoice::JetbrainsMono, "JetbrainsMono")
                        .doc({"JetBrains Mono, a monospace."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(FontChoice)

template <>
struct Declare<AppearanceSettings> {
    using S = AppearanceSettings;
    // One description serves both directions and is shared by all callers, which is why it is
    // returned as const.
    static const auto& get() {
        // The defaults come from appearance_settings_default, which returns a value-initialized
        // struct, so a default is changed in the struct and not here. A missing activeThemeId is a
        // normal state: validate_appearance_settings accepts it and effective_theme_id turns it
        // into the default theme. The three font fields share FontChoice but are set separately,
        // so the interface can use "inter" while the headings stay on "theme".
        // visualizerPowerSaver is a switch of its own beside visualizerFps, so the chosen rate is
        // still there when it is turned off again.
        static const auto d =
            record<S>("AppearanceSettings", "zuno_domain::settings")
                .rename_all(Rename::CamelCase)
                .defaults(appearance_settings_default)
                .fields(
                    field(&S::active_theme_id, "active_theme_id")
                        .doc({"The id of the active theme; `None` selects the default theme."}),
                    field(&S::show_ratings, "show_ratings")
                        .doc({"Show star ratings (a column in track lists, a control in the "
                              "player bar and the info",
                              "panel). Off by default: most people never rate, so the UI stays "
                              "quiet until they ask."}),
                    field(&S::visualizer_fps, "visualizer_fps")
                        .doc({"How often visualizers are drawn (and how many analysis frames the "
                              "engine sends them)."}),
                    field(&S::visualizer_power_saver, "visualizer_power_saver")
                        .doc({"Visualizers at 30 fps and the lightest preset where one is heavy: "
                              "for laptops on battery."}),
                    field(&S::user_css_enabled, "user_css_enabled")
                        .doc({"Apply the user's own stylesheets (`custom.css` and the one of the "
                              "active theme). On by",
                              "default: with no file there is nothing to apply, and turning it "
                              "off keeps the files."}),
                    field(&S::font_ui, "font_ui")
                        .doc({"The font of the interface text. `Theme` follows the active "
                              "theme's typography."}),
                    field(&S::font_display, "font_display")
                        .doc({"The font of headings and the big numbers. `Theme` follows the "
                              "active theme."}),
                    field(&S::font_mono, "font_mono")
                        .doc({"The font of code-like text (times, ids, paths). `Theme` follows "
                              "the active theme."}));
        return d;
    }
};

// Placed after the declarations of VisualizerFps and FontChoice, which this record uses for its
// fields.
ZUNO_WIRE_DEFINE_RECORD_CODEC(AppearanceSettings)

}  // namespace zuno::domain::wire
