// Codes, texts, severities, debug forms and cause chains of the audio errors.
#include <gtest/gtest.h>

#include "zuno/audio/error.hpp"

namespace zuno::audio {
namespace {

using namespace audio_errors;
using domain::Severity;

SourceError io_not_found() {
    return SourceError{"io", 2, "No such file or directory", nullptr};
}
// The short text passed here acts as a marker: the expected messages are compared in full, so
// library text leaking into one would fail its row.
SourceError lib(const char* text) {
    return SourceError{"ffmpeg", -22, text, nullptr};
}

// Wraps an error in one Unavailable level, moving it into a shared constant object. Calling it on
// its own result builds deeper nesting.
AudioError nest(AudioError inner) {
    return unavailable(std::make_shared<const AudioError>(std::move(inner)));
}

struct Row {
    AudioError error;
    // Expected code, a view of a string literal, which outlives every row.
    std::string_view code;
    Severity severity;
    std::string text;
    const char* reason;
};

TEST(AudioError, EveryVariantHasItsCodeTextAndSeverity) {
    // Several variants share a code, so code and text are checked separately. For Unavailable the
    // two come from different places: the text from the outermost level, code and severity from
    // the innermost error. That is why a nested OpenFile is High and a nested NoOutputDevice is
    // Critical under the same message.
    const Row rows[] = {
        {NoOutputDevice{}, "AUDIO_DEVICE_NOT_FOUND", Severity::Critical,
         "No default audio output device available", "no device at all"},
        {NoSuchDevice{"USB DAC"}, "AUDIO_DEVICE_NOT_FOUND", Severity::Critical,
         "The audio output device USB DAC is not available", "the name is shown"},
        {QueryConfigs{lib("x")}, "AUDIO_CONFIG_FAILED", Severity::Critical,
         "Failed to query device configurations", "library text stays out"},
        {NoCompatibleConfig{}, "AUDIO_CONFIG_FAILED", Severity::Critical,
         "No compatible stereo audio config found", "shares the config code"},
        {BuildStream{lib("x")}, "AUDIO_STREAM_INIT_FAILED", Severity::Critical,
         "The audio output stream could not be created", "library text stays out"},
        {StartStream{lib("x")}, "AUDIO_STREAM_START_FAILED", Severity::Critical,
         "The audio output stream could not be started", "the only start code"},
        {SpawnThread{io_not_found()}, "AUDIO_STREAM_INIT_FAILED", Severity::Critical,
         "Failed to start an audio engine thread", "shares the stream-init code"},
        {OpenFile{"/m/a.flac", io_not_found()}, "AUDIO_FILE_OPEN_FAILED", Severity::High,
         "Could not open file: /m/a.flac", "path only, no I/O text"},
        {Probe{lib("x")}, "AUDIO_PROBE_FAILED", Severity::High, "Could not probe audio format",
         "one file's problem"},
        {NoSupportedTrack{}, "AUDIO_TRACK_NOT_FOUND", Severity::High,
         "No supported audio track in container", "one file's problem"},
        {DecoderInit{lib("x")}, "AUDIO_DECODER_INIT_FAILED", Severity::High,
         "Failed to instantiate codec decoder", "one file's problem"},
        {Read{io_not_found()}, "AUDIO_READ_FAILED", Severity::High,
         "Could not read the file while playing", "one file's problem"},
        {Decode{lib("x")}, "AUDIO_DECODE_FAILED", Severity::High,
         "Could not decode the file while playing", "one file's problem"},
        {Panicked{"boom"}, "AUDIO_DECODE_FAILED", Severity::High,
         "The decoder panicked on this file: boom", "the message is shown"},
        {TooManyDecodeErrors{}, "AUDIO_DECODE_FAILED", Severity::High,
         "Too many undecodable packets", "shares the decode code"},
        {SeekFailed{}, "AUDIO_DECODE_FAILED", Severity::High,
         "Could not move to the start of the track inside its file", "shares the decode code"},
        {nest(nest(OpenFile{"/m/a.flac", io_not_found()})), "AUDIO_FILE_OPEN_FAILED",
         Severity::High, "The audio engine is unavailable",
         "nested Unavailable takes code and severity from the innermost error"},
        {nest(NoOutputDevice{}), "AUDIO_DEVICE_NOT_FOUND", Severity::Critical,
         "The audio engine is unavailable", "a failed start with no device"},
        {EngineStopped{}, "AUDIO_DEVICE_NOT_FOUND", Severity::Critical,
         "The audio engine has stopped", "engine gone is a device-class problem"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        EXPECT_EQ(audio_error_code(row.error), row.code);
        EXPECT_EQ(audio_error_severity(row.error), row.severity);
        EXPECT_EQ(audio_error_text(row.error), row.text);
        const auto app = to_app_error(row.error);
        EXPECT_EQ(app.code(), row.code);
        EXPECT_EQ(app.severity(), row.severity);
        EXPECT_EQ(app.message(), row.text);
        EXPECT_FALSE(app.context().has_value());
        // Asserted because the next line dereferences it. The source is the audio error itself, so
        // its text equals the message, and the cause chain continues from there.
        ASSERT_NE(app.source(), nullptr);
        EXPECT_EQ(app.source()->text(), row.text);
    }
}

TEST(AudioError, VariantOrderIsTheDeclaredOne) {
    // The index is the alternative's position in the variant, counted from 0, so the last of 18 is
    // 17. Inserting or removing an alternative shifts those after it and fails here.
    EXPECT_EQ(AudioError(NoOutputDevice{}).index(), 0u);
    EXPECT_EQ(AudioError(OpenFile{}).index(), 7u);
    EXPECT_EQ(AudioError(Panicked{}).index(), 13u);
    EXPECT_EQ(AudioError(EngineStopped{}).index(), 17u);
    EXPECT_EQ(std::variant_size_v<AudioError::Variant>, 18u);
}

TEST(AudioError, DebugForms) {
    struct Case {
        AudioError error;
        std::string compact;
        const char* reason;
    };
    // Raw strings show the output exactly as printed. A newline in the payload must come out as a
    // backslash and an n, keeping the compact form on one line.
    const Case cases[] = {
        {NoOutputDevice{}, "NoOutputDevice", "no payload: bare name"},
        {SeekFailed{}, "SeekFailed", "no payload: bare name"},
        {EngineStopped{}, "EngineStopped", "no payload: bare name"},
        {NoSuchDevice{"Say \"hi\"\n"}, R"(NoSuchDevice("Say \"hi\"\n"))",
         "text is quoted and escaped"},
        {Panicked{"index out of range"}, R"(Panicked("index out of range"))", "text payload"},
        {OpenFile{"/m/a.flac", io_not_found()},
         R"(OpenFile { path: "/m/a.flac", source: SourceError { origin: "io", code: 2, message: "No such file or directory" } })",
         "named fields"},
        {nest(nest(Probe{lib("Invalid data")})),
         R"(Unavailable(Unavailable(Probe(SourceError { origin: "ffmpeg", code: -22, message: "Invalid data" }))))",
         "three levels of nesting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(audio_error_debug(c.error), c.compact);
    }
}

TEST(AudioError, PrettyDebugPutsEachFieldOnItsOwnLine) {
    const AudioError error = nest(OpenFile{"/a", io_not_found()});
    // The second argument selects the pretty form. Each level indents by four spaces, and every
    // field and nested value ends with a comma, including the last; the outermost value has none.
    EXPECT_EQ(audio_error_debug(error, true),
              "Unavailable(\n"
              "    OpenFile {\n"
              "        path: \"/a\",\n"
              "        source: SourceError {\n"
              "            origin: \"io\",\n"
              "            code: 2,\n"
              "            message: \"No such file or directory\",\n"
              "        },\n"
              "    },\n"
              ")");
}

TEST(AudioError, SourceChainWalksThroughEveryLevel) {
    // A cause below the SourceError, to show that the chain does not end at the audio error's own
    // source.
    auto deeper = std::make_shared<const domain::ErrorCause>("refused: a symbolic link");
    const AudioError error =
        nest(nest(OpenFile{"/m/a.flac", SourceError{"io", 0, "not a regular file", deeper}}));
    std::vector<std::string> texts;
    // Follows source() until it yields null. Two Unavailable levels, the OpenFile, its SourceError
    // and the deeper cause make five texts, outermost first. The SourceError contributes its
    // message alone, without origin or code.
    for (auto cause = audio_error_cause(error); cause; cause = cause->source()) {
        texts.push_back(cause->text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"The audio engine is unavailable",
                                               "The audio engine is unavailable",
                                               "Could not open file: /m/a.flac",
                                               "not a regular file", "refused: a symbolic link"}));
    // Variants without a source end the chain at once.
    for (const AudioError& bare :
         {AudioError(NoOutputDevice{}), AudioError(NoCompatibleConfig{}),
          AudioError(NoSupportedTrack{}), AudioError(TooManyDecodeErrors{}),
          AudioError(SeekFailed{}), AudioError(EngineStopped{})}) {
        // The first cause is the error itself, so it exists even here; its source is what must be
        // null. The variant name is printed on failure because the loop sets no trace.
        EXPECT_EQ(audio_error_cause(bare)->source(), nullptr) << audio_error_name(bare);
    }
}

TEST(AudioError, SharedInnerErrorLivesWhileAnyHolderDoes) {
    auto inner = std::make_shared<const AudioError>(NoOutputDevice{});
    // A weak pointer observes the object without keeping it alive, so it can tell when the last
    // owner has gone.
    std::weak_ptr<const AudioError> watch = inner;
    {
        AudioError a = unavailable(inner);
        AudioError b = unavailable(inner);
        // Gives up the test's own share, which leaves a and b as the owners. If unavailable() did
        // not share ownership, the error would be destroyed here.
        inner.reset();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(audio_error_debug(a), audio_error_debug(b));
    }
    // Both wrappers were destroyed at the end of the block, and the inner error has to go with
    // them; a remaining owner would show up as a leak here.
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace zuno::audio
