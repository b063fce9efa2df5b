/*
 * Turns an AudioError into a name, a code, a text, a severity, a cause chain and finally an
 * application error. The code and severity look through Unavailable wrappers to the innermost
 * error, while the name and text describe the error as given. The cause chain links the two, going
 * from the outer text down to the source. Names and severities depend on the position of each
 * alternative in the variant, so a change to its order has to be followed here.
 */
#include "zuno/audio/error.hpp"

#include <fmt/format.h>

namespace zuno::audio {
namespace {

// Joins several lambdas into one callable, so that std::visit picks the one for the held type.
// Without a generic lambda among them, an alternative that lacks its own does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

using namespace audio_errors;

}  // namespace

// The inner error may be null; the functions that follow it check for that.
AudioError unavailable(SharedAudioError inner) {
    return Unavailable{std::move(inner)};
}

std::string_view audio_error_name(const AudioError& error) {
    // The order must match the variant's alternatives. The assertion below compares only the
    // counts, so two swapped entries would still compile.
    static constexpr std::string_view names[] = {
        "NoOutputDevice", "NoSuchDevice",     "QueryConfigs",        "NoCompatibleConfig",
        "BuildStream",    "StartStream",      "SpawnThread",         "OpenFile",
        "Probe",          "NoSupportedTrack", "DecoderInit",         "Read",
        "Decode",         "Panicked",         "TooManyDecodeErrors", "SeekFailed",
        "Unavailable",    "EngineStopped"};
    static_assert(std::size(names) == std::variant_size_v<AudioError::Variant>);
    return names[error.index()];
}

// The result refers into the chain of wrappers, so it is valid only while the given error is. An
// Unavailable around another Unavailable around an OpenFile gives the OpenFile; a wrapper with a
// null inner error is returned itself.
const AudioError& innermost_audio_error(const AudioError& error) {
    const AudioError* current = &error;
    while (const auto* wrapped = current->get_if<Unavailable>()) {
        if (!wrapped->inner) {
            break;
        }
        current = wrapped->inner.get();
    }
    return *current;
}

// Several errors share a code, so a code cannot be turned back into an alternative. There is no
// generic lambda, so a new alternative has to be given a code before this compiles. The views
// point at string literals and stay valid.
std::string_view audio_error_code(const AudioError& error) {
    return std::visit(Overloaded{
                          [](const NoOutputDevice&) { return "AUDIO_DEVICE_NOT_FOUND"; },
                          [](const NoSuchDevice&) { return "AUDIO_DEVICE_NOT_FOUND"; },
                          [](const QueryConfigs&) { return "AUDIO_CONFIG_FAILED"; },
                          [](const NoCompatibleConfig&) { return "AUDIO_CONFIG_FAILED"; },
                          [](const BuildStream&) { return "AUDIO_STREAM_INIT_FAILED"; },
                          [](const StartStream&) { return "AUDIO_STREAM_START_FAILED"; },
                          [](const SpawnThread&) { return "AUDIO_STREAM_INIT_FAILED"; },
                          [](const OpenFile&) { return "AUDIO_FILE_OPEN_FAILED"; },
                          [](const Probe&) { return "AUDIO_PROBE_FAILED"; },
                          [](const NoSupportedTrack&) { return "AUDIO_TRACK_NOT_FOUND"; },
                          [](const DecoderInit&) { return "AUDIO_DECODER_INIT_FAILED"; },
                          [](const Read&) { return "AUDIO_READ_FAILED"; },
                          [](const Decode&) { return "AUDIO_DECODE_FAILED"; },
                          [](const Panicked&) { return "AUDIO_DECODE_FAILED"; },
                          [](const TooManyDecodeErrors&) { return "AUDIO_DECODE_FAILED"; },
                          [](const SeekFailed&) { return "AUDIO_DECODE_FAILED"; },
                          // Unreachable after innermost_audio_error unless the inner is null.
                          [](const Unavailable&) { return "AUDIO_DEVICE_NOT_FOUND"; },
                          [](const EngineStopped&) { return "AUDIO_DEVICE_NOT_FOUND"; },
                      },
                      innermost_audio_error(error).value());
}

// Appends to out without clearing it, so a caller can put text in front. Only the given error is
// described: a wrapped error or the system's message appears in the cause chain instead.
void audio_error_display(const AudioError& error, std::string& out) {
    std::visit(
        Overloaded{
            [&](const NoOutputDevice&) { out += "No default audio output device available"; },
            [&](const NoSuchDevice& e) {
                out += "The audio output device ";
                out += e.name;
                out += " is not available";
            },
            [&](const QueryConfigs&) { out += "Failed to query device configurations"; },
            [&](const NoCompatibleConfig&) { out += "No compatible stereo audio config found"; },
            [&](const BuildStream&) { out += "The audio output stream could not be created"; },
            [&](const StartStream&) { out += "The audio output stream could not be started"; },
            [&](const SpawnThread&) { out += "Failed to start an audio engine thread"; },
            [&](const OpenFile& e) {
                out += "Could not open file: ";
                out += e.path;
            },
            [&](const Probe&) { out += "Could not probe audio format"; },
            [&](const NoSupportedTrack&) { out += "No supported audio track in container"; },
            [&](const DecoderInit&) { out += "Failed to instantiate codec decoder"; },
            [&](const Read&) { out += "Could not read the file while playing"; },
            [&](const Decode&) { out += "Could not decode the file while playing"; },
            [&](const Panicked& e) {
                out += "The decoder panicked on this file: ";
                out += e.message;
            },
            [&](const TooManyDecodeErrors&) { out += "Too many undecodable packets"; },
            [&](const SeekFailed&) {
                out += "Could not move to the start of the track inside its file";
            },
            [&](const Unavailable&) { out += "The audio engine is unavailable"; },
            [&](const EngineStopped&) { out += "The audio engine has stopped"; },
        },
        error.value());
}

std::string audio_error_text(const AudioError& error) {
    std::string text;
    audio_error_display(error, text);
    return text;
}

namespace {

std::shared_ptr<const domain::ErrorCause> source_error_cause(const SourceError& error) {
    // An empty message is replaced by one built from the origin and code, so a cause has text to
    // show: origin decoder with code 5 gives "decoder error 5".
    std::string text = error.message.empty() ? fmt::format("{} error {}", error.origin, error.code)
                                             : error.message;
    return std::make_shared<const domain::ErrorCause>(std::move(text), error.source);
}

// The cause one level below the error, or null.
std::shared_ptr<const domain::ErrorCause> source_of(const AudioError& error) {
    // An exact overload wins over the generic one at the end, which gives null for errors without
    // a source. A new alternative that carries a source needs its own line, because the generic
    // one would accept it and drop the cause.
    return std::visit(
        Overloaded{
            [](const QueryConfigs& e) { return source_error_cause(e.error); },
            [](const BuildStream& e) { return source_error_cause(e.error); },
            [](const StartStream& e) { return source_error_cause(e.error); },
            [](const SpawnThread& e) { return source_error_cause(e.error); },
            [](const OpenFile& e) { return source_error_cause(e.source); },
            [](const Probe& e) { return source_error_cause(e.error); },
            [](const DecoderInit& e) { return source_error_cause(e.error); },
            [](const Read& e) { return source_error_cause(e.error); },
            [](const Decode& e) { return source_error_cause(e.error); },
            [](const Unavailable& e) -> std::shared_ptr<const domain::ErrorCause> {
                // This and audio_error_cause call each other, one wrapper deeper each time, until
                // an error has no inner error.
                return e.inner ? audio_error_cause(*e.inner) : nullptr;
            },
            [](const auto&) -> std::shared_ptr<const domain::ErrorCause> { return nullptr; },
        },
        error.value());
}

}  // namespace

// The first link is the error's own text and the rest comes from source_of. An Unavailable around
// an OpenFile gives "The audio engine is unavailable", then "Could not open file: " with the path,
// then the source's message.
std::shared_ptr<const domain::ErrorCause> audio_error_cause(const AudioError& error) {
    return std::make_shared<const domain::ErrorCause>(audio_error_text(error), source_of(error));
}

// Failures tied to a file or its decoding are High; those of devices, streams, threads or the
// engine itself are Critical. Wrappers are removed first, so an unavailable engine is rated by its
// reason, and one with a null inner error falls to Critical.
domain::Severity audio_error_severity(const AudioError& error) {
    const AudioError& inner = innermost_audio_error(error);
    // The labels are positions in the variant, so inserting or moving an alternative means
    // renumbering them; the compiler does not notice a mismatch.
    switch (inner.index()) {
        case 7:   // OpenFile
        case 8:   // Probe
        case 9:   // NoSupportedTrack
        case 10:  // DecoderInit
        case 11:  // Read
        case 12:  // Decode
        case 13:  // Panicked
        case 14:  // TooManyDecodeErrors
        case 15:  // SeekFailed
            return domain::Severity::High;
        default:
            return domain::Severity::Critical;
    }
}

// The message is the text of the given error, while the code and severity may come from one
// wrapped inside it. The attached chain starts with that same text.
domain::AppError to_app_error(const AudioError& error, std::source_location site) {
    domain::AppError app(audio_error_code(error), audio_error_severity(error),
                         audio_error_text(error), site);
    return attach_error_source(std::move(app), audio_error_cause(error));
}

}  // namespace zuno::audio
