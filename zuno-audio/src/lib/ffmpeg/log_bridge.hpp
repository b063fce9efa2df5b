#pragma once
// Routes FFmpeg's own log lines into ours (target "zuno_audio::ffmpeg"), installed once.
namespace zuno::audio::ffmpeg {
void install_log_bridge();
}
