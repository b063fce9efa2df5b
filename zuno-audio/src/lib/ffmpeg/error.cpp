/*
 * Turns an FFmpeg error number into text, with a fixed phrase when av_strerror has no description
 * for it.
 */
#include "lib/ffmpeg/error.hpp"

extern "C" {
#include <libavutil/error.h>
}

namespace zuno::audio::ffmpeg {

std::string error_text(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, buffer, sizeof buffer) < 0) {
        return "unknown FFmpeg error";
    }
    return buffer;
}

}  // namespace zuno::audio::ffmpeg
