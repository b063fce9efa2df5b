#pragma once
// AudioError: the audio component's one error type. Each variant maps to one AUDIO_ code, a
// user text, a severity when it leaves the component, a debug form and a chain of causes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "zuno/domain/app_error.hpp"

namespace zuno::audio {

// An error of a library or of the operating system carried as a payload: where it came from
// ("io", "ffmpeg", "pulse", "resampler", ...), its number and its text, and its own cause.
struct SourceError {
    std::string origin;
    int code = 0;
    std::string message;
    std::shared_ptr<const domain::ErrorCause> source;
};

class AudioError;

namespace audio_errors {
struct NoOutputDevice {};
struct NoSuchDevice {
    std::string name;
};
struct QueryConfigs {
    SourceError error;
};
struct NoCompatibleConfig {};
struct BuildStream {
    SourceError error;
};
struct StartStream {
    SourceError error;
};
struct SpawnThread {
    SourceError error;
};
struct OpenFile {
    std::string path;
    SourceError source;
};
struct Probe {
    SourceError error;
};
struct NoSupportedTrack {};
struct DecoderInit {
    SourceError error;
};
struct Read {
    SourceError error;
};
struct Decode {
    SourceError error;
};
struct Panicked {
    std::string message;
};
struct TooManyDecodeErrors {};
struct SeekFailed {};
struct Unavailable {
    std::shared_ptr<const AudioError> inner;  // shared by every holder, never null
};
struct EngineStopped {};
}  // namespace audio_errors

class AudioError {
  public:
    // Declaration order is part of the contract: the index is the variant number.
    using Variant = std::variant<
        audio_errors::NoOutputDevice, audio_errors::NoSuchDevice, audio_errors::QueryConfigs,
        audio_errors::NoCompatibleConfig, audio_errors::BuildStream, audio_errors::StartStream,
        audio_errors::SpawnThread, audio_errors::OpenFile, audio_errors::Probe,
        audio_errors::NoSupportedTrack, audio_errors::DecoderInit, audio_errors::Read,
        audio_errors::Decode, audio_errors::Panicked, audio_errors::TooManyDecodeErrors,
        audio_errors::SeekFailed, audio_errors::Unavailable, audio_errors::EngineStopped>;

    template <class T>
    requires std::is_constructible_v<Variant, T&&> AudioError(T&& value)
        : value_(std::forward<T>(value)) {}  // NOLINT: implicit by design

    const Variant& value() const { return value_; }
    std::size_t index() const { return value_.index(); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&value_);
    }

  private:
    Variant value_;
};

using SharedAudioError = std::shared_ptr<const AudioError>;

// Wraps the error of a failed engine start for every later request.
AudioError unavailable(SharedAudioError inner);

// The variant's name ("OpenFile").
std::string_view audio_error_name(const AudioError& error);

// Follows nested Unavailable values to the first error that is not one.
const AudioError& innermost_audio_error(const AudioError& error);

// The AUDIO_ code of the error (of the innermost one for Unavailable).
std::string_view audio_error_code(const AudioError& error);

// Appends the user text; only the payloads of NoSuchDevice, OpenFile and Panicked appear.
void audio_error_display(const AudioError& error, std::string& out);
std::string audio_error_text(const AudioError& error);

// The structural debug form; `pretty` puts each payload or field on its own indented line.
std::string audio_error_debug(const AudioError& error, bool pretty = false);

// The error as the head of a cause chain: its user text, then its source, then the source's
// own causes (Unavailable's source is the error it holds).
std::shared_ptr<const domain::ErrorCause> audio_error_cause(const AudioError& error);

// High for a problem with one file, critical for device, stream, thread and engine problems.
domain::Severity audio_error_severity(const AudioError& error);

// The application error of a command that failed because of the engine.
domain::AppError to_app_error(const AudioError& error,
                              std::source_location site = std::source_location::current());

}  // namespace zuno::audio
