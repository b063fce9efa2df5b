/*
 * Replaces FFmpeg's process-wide log callback with one that filters, formats and forwards each
 * line. The callback keeps no state between calls, so FFmpeg's threads may enter it at once.
 */
#include "lib/ffmpeg/log_bridge.hpp"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "zuno/domain/log.hpp"

namespace zuno::audio::ffmpeg {
namespace {

constexpr std::string_view kTarget = "zuno_audio::ffmpeg";

domain::log::Level level_of(int av_level) {
    if (av_level <= AV_LOG_ERROR) {
        return domain::log::Level::Debug;  // per-file trouble is reported by our own errors
    }
    if (av_level <= AV_LOG_INFO) {
        return domain::log::Level::Trace;
    }
    return domain::log::Level::Trace;
}

void callback(void*, int av_level, const char* format, va_list args) {
    // FFmpeg's numbers grow as severity falls, so this drops whatever is more verbose than info.
    if (av_level > AV_LOG_INFO) {
        return;
    }
    const auto level = level_of(av_level);
    // Asked before formatting, so that a disabled level costs no vsnprintf.
    if (!domain::log::enabled(level, kTarget)) {
        return;
    }
    char line[1024];
    // Longer messages are cut to 1023 characters and the terminator.
    std::vsnprintf(line, sizeof line, format, args);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    if (!text.empty()) {
        domain::log::write(level, kTarget, "ffmpeg", {{"line", text}});
    }
}

}  // namespace

void install_log_bridge() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&callback); });
}

}  // namespace zuno::audio::ffmpeg
