#pragma once
// FFmpeg's error numbers as our payload errors.
#include <string>

#include "zuno/audio/error.hpp"

namespace zuno::audio::ffmpeg {

std::string error_text(int code);

inline SourceError make_error(int code) {
    return SourceError{"ffmpeg", code, error_text(code), nullptr};
}
inline SourceError make_error(int code, std::string message) {
    return SourceError{"ffmpeg", code, std::move(message), nullptr};
}

}  // namespace zuno::audio::ffmpeg
