#pragma once
// The containers and codecs a track may use.
extern "C" {
#include <libavcodec/codec_id.h>
}

namespace zuno::audio::decode {

// FFmpeg demuxer names of ADTS, CAF, FLAC, MP4, MPEG audio, AIFF, WAVE, Ogg, Matroska/WebM.
bool container_allowed(const char* demuxer_name);

// AAC, ALAC, FLAC, MPEG audio I–III, Vorbis, Opus, the PCM kinds, A-law, µ-law and the two
// ADPCM kinds; any other codec counts as no codec.
bool codec_allowed(AVCodecID id);

}  // namespace zuno::audio::decode
