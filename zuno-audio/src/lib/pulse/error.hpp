#pragma once
// libpulse error numbers as the audio component's source errors (origin "pulse").
#include <string>

#include <pulse/pulseaudio.h>

#include "zuno/audio/error.hpp"

namespace zuno::audio::pulse {

inline SourceError pulse_error(int code) {
    return SourceError{"pulse", code, pa_strerror(code), nullptr};
}

inline SourceError context_error(pa_context* context) {
    return pulse_error(context ? pa_context_errno(context) : PA_ERR_UNKNOWN);
}

inline SourceError pulse_error_text(std::string message) {
    return SourceError{"pulse", PA_ERR_UNKNOWN, std::move(message), nullptr};
}

}  // namespace zuno::audio::pulse
