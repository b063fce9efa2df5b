// The wire declarations of the types in lyrics.hpp: their descriptions and codecs.
#include "zuno/domain/settings/lyrics.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Comes before LyricsSettings, which has a field of this type: an explicit specialization must be
// declared before the first use that would instantiate it. The same goes for LyricsAlignment.
template <>
struct Declare<LyricsFontSize> {
    static const auto& get() {
        // Each enumerator is paired with its name by hand, so a new size needs its own line here.
        // The names pass through CamelCase, which only lowers the first letter of these:
        // `ExtraLarge` travels as "extraLarge", `Small` as "small".
        static const auto d = choice<LyricsFontSize>("LyricsFontSize", "zuno_domain::settings")
                                  .doc({"How big the lyrics are drawn."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(LyricsFontSize::Small, "Small"),
                                      variant(LyricsFontSize::Medium, "Medium"),
                                      variant(LyricsFontSize::Large, "Large"),
                                      variant(LyricsFontSize::ExtraLarge, "ExtraLarge"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LyricsFontSize)

template <>
struct Declare<LyricsAlignment> {
    static const auto& get() {
        // The same scheme as for the font size: "left" and "center" are the two values on the
        // wire.
        static const auto d = choice<LyricsAlignment>("LyricsAlignment", "zuno_domain::settings")
                                  .doc({"Where the lyrics sit in their panel."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({variant(LyricsAlignment::Left, "Left"),
                                             variant(LyricsAlignment::Center, "Center")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LyricsAlignment)

template <>
struct Declare<LyricsSettings> {
    using S = LyricsSettings;
    static const auto& get() {
        // The range given for `global_offset_ms` is description text. The check is a separate
        // step: validate_settings_update and validate_settings hand this group to
        // validate_lyrics_settings. `font_size` and `alignment` carry no description of their own
        // because their choice types have one.
        static const auto d =
            record<S>("LyricsSettings", "zuno_domain::settings")
                .rename_all(Rename::CamelCase)
                .defaults(lyrics_settings_default)
                .fields(
                    field(&S::global_offset_ms, "global_offset_ms")
                        .doc({"A timing correction added to every lyrics text, on top of the "
                              "per-track one, in",
                              "milliseconds (positive: lines appear sooner). The time the sound "
                              "takes to leave the",
                              "device is already taken off the playback position by the engine; "
                              "this is for what it",
                              "cannot know, such as a wireless speaker's own delay. `-30 000..=30 "
                              "000`."}),
                    field(&S::font_size, "font_size"), field(&S::alignment, "alignment"),
                    field(&S::index_for_search, "index_for_search")
                        .doc({"Keep a full-text index of the words of every song's lyrics, so a "
                              "phrase from a song finds",
                              "it. Off by default: the index takes disk space (about the size of "
                              "the lyrics themselves)",
                              "and is built in the background. Turning it off deletes the "
                              "index."}));
        // The reference points to a function-local static, so callers may keep it without owning
        // or copying the description.
        return d;
    }
};

// Provides the codec for the whole group, the form in which write_settings_group writes it when
// the update holds LyricsSettings.
ZUNO_WIRE_DEFINE_RECORD_CODEC(LyricsSettings)

}  // namespace zuno::domain::wire
