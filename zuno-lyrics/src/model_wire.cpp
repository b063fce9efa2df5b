// The wire declarations of the types in model.hpp: their descriptions and codecs.
#include "zuno/lyrics/model.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes the enum's values for the wire layer. `finish` in parse.cpp picks the value: Word as
// soon as one timed line has words, Synced for other timed values, Plain for untimed text and None
// when no line is left.
template <>
struct Declare<zuno::lyrics::LyricsKind> {
    // The return type is deduced, so this body has to be visible before anything calls `get`.
    static const auto& get() {
        using zuno::lyrics::LyricsKind;
        // A function-local static is built on the first call, and C++ makes that initialisation
        // thread-safe. Later calls return the same object, so references to it stay valid until
        // the program's static objects are destroyed.
        static const auto d =
            wire::choice<LyricsKind>("LyricsKind", "zuno_lyrics::model")
                .doc({"What a parsed text holds, from the least to the most precise timing."})
                .rename_all(wire::Rename::Lowercase)
                .variants({
                    wire::variant(LyricsKind::None, "None").doc({"Nothing to show."}),
                    wire::variant(LyricsKind::Plain, "Plain").doc({"Text without timing."}),
                    wire::variant(LyricsKind::Synced, "Synced")
                        .doc({"Every line has a start time."}),
                    wire::variant(LyricsKind::Word, "Word")
                        .doc({"Synced, and at least one line has per-word start times (Enhanced "
                              "LRC)."}),
                });
        return d;
    }
};

// Stands after the specialisation on purpose: C++ requires an explicit specialisation to be
// declared before a use that would instantiate the general template.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(zuno::lyrics::LyricsKind)

template <>
struct Declare<zuno::lyrics::LyricsWord> {
    static const auto& get() {
        using zuno::lyrics::LyricsWord;
        // Each field pairs a member pointer with a name string. Renaming the member breaks the
        // build here, but the string has to be changed by hand. Neither field has a rule for
        // absence, so a word is described with both its start and its text.
        static const auto d =
            wire::record<LyricsWord>("LyricsWord", "zuno_lyrics::model")
                .doc({"One word of a [`LyricsLine`] with its start time."})
                .rename_all(wire::Rename::CamelCase)
                .fields(wire::field(&LyricsWord::start_ms, "start_ms"),
                        wire::field(&LyricsWord::text, "text")
                            .doc({"The word as written, with the space that follows it (the last "
                                  "word has none)."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(zuno::lyrics::LyricsWord)

template <>
struct Declare<zuno::lyrics::LyricsLine> {
    static const auto& get() {
        using zuno::lyrics::LyricsLine;
        // A plain line made by the parser has only its text set. Its start and end are then absent
        // and its words empty, so all three are left out and the text alone remains. The two times
        // also default when missing, which lets such a line read back without them.
        static const auto d =
            wire::record<LyricsLine>("LyricsLine", "zuno_lyrics::model")
                .doc({"One line. In a plain value `start_ms` is absent."})
                .rename_all(wire::Rename::CamelCase)
                .fields(wire::field(&LyricsLine::start_ms, "start_ms")
                            .omit_if_absent()
                            .default_if_missing(),
                        wire::field(&LyricsLine::end_ms, "end_ms")
                            .doc({"Only when the text says so (a closing `<mm:ss.xx>` word tag); "
                                  "otherwise a line lasts",
                                  "until the next one starts."})
                            .omit_if_absent()
                            .default_if_missing(),
                        wire::field(&LyricsLine::text, "text"),
                        wire::field(&LyricsLine::words, "words")
                            .doc({"Word-level timing; empty when the line has none."})
                            .omit_if_empty());
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(zuno::lyrics::LyricsLine)

template <>
struct Declare<zuno::lyrics::LyricsMeta> {
    static const auto& get() {
        using zuno::lyrics::LyricsMeta;
        // The offset has a default for reading but no omit rule, unlike the optional fields after
        // it: zero is an ordinary value here, while an absent title or length is left out. Readers
        // must not apply the offset again, since the parser has already moved the times.
        static const auto d =
            wire::record<LyricsMeta>("LyricsMeta", "zuno_lyrics::model")
                .doc({"What the text said about itself (`[ti:]`, `[ar:]`, `[al:]`, `[length:]`, "
                      "`[la:]`,",
                      "`[offset:]`)."})
                .rename_all(wire::Rename::CamelCase)
                .fields(
                    wire::field(&LyricsMeta::offset_ms, "offset_ms")
                        .doc({"The `[offset:]` tag, in milliseconds, already applied to every "
                              "time in the value",
                              "(positive: lyrics come sooner). Zero when absent."})
                        .default_if_missing(),
                    wire::field(&LyricsMeta::title, "title").omit_if_absent().default_if_missing(),
                    wire::field(&LyricsMeta::artist, "artist")
                        .omit_if_absent()
                        .default_if_missing(),
                    wire::field(&LyricsMeta::album, "album").omit_if_absent().default_if_missing(),
                    wire::field(&LyricsMeta::length_ms, "length_ms")
                        .omit_if_absent()
                        .default_if_missing(),
                    wire::field(&LyricsMeta::lang, "lang").omit_if_absent().default_if_missing());
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(zuno::lyrics::LyricsMeta)

template <>
struct Declare<zuno::lyrics::Lyrics> {
    static const auto& get() {
        using zuno::lyrics::Lyrics;
        // None of the three fields has an omit rule, so an empty value still carries its kind, an
        // empty list of lines and its meta record. The order promised in the description comes
        // from the stable sort in `finish`, which runs after the offset is applied.
        static const auto d =
            wire::record<Lyrics>("Lyrics", "zuno_lyrics::model")
                .doc({"Parsed lyrics. Synced values are ordered by `start_ms`."})
                .rename_all(wire::Rename::CamelCase)
                .fields(wire::field(&Lyrics::kind, "kind"), wire::field(&Lyrics::lines, "lines"),
                        wire::field(&Lyrics::meta, "meta"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(zuno::lyrics::Lyrics)

}  // namespace zuno::domain::wire
