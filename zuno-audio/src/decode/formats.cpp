/*
 * Two stateless allow-lists decide what may be opened, and whatever they do not list is refused.
 * The opening code in track_open.cpp tests the probed demuxer's name before it opens the input,
 * then hands codec_allowed to the stream choice as its filter.
 */
#include "decode/formats.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zuno::audio::decode {

bool container_allowed(const char* demuxer_name) {
    // Matching is exact on the whole name, so "mov,mp4,m4a,3gp,3g2,mj2" is a single entry and
    // plain "mp4" would be refused.
    static constexpr std::array<std::string_view, 9> kNames = {
        "aac", "caf", "flac",         "mov,mp4,m4a,3gp,3g2,mj2", "mp3", "aiff",
        "wav", "ogg", "matroska,webm"};
    // The null test must come first: building a string_view from a null pointer is undefined
    // behaviour.
    return demuxer_name &&
           std::find(kNames.begin(), kNames.end(), std::string_view(demuxer_name)) != kNames.end();
}

bool codec_allowed(AVCodecID id) {
    switch (id) {
        case AV_CODEC_ID_AAC:
        case AV_CODEC_ID_ALAC:
        case AV_CODEC_ID_FLAC:
        case AV_CODEC_ID_MP1:
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_MP3:
        case AV_CODEC_ID_VORBIS:
        case AV_CODEC_ID_OPUS:
        case AV_CODEC_ID_PCM_S8:
        case AV_CODEC_ID_PCM_U8:
        case AV_CODEC_ID_PCM_S16LE:
        case AV_CODEC_ID_PCM_S16BE:
        case AV_CODEC_ID_PCM_U16LE:
        case AV_CODEC_ID_PCM_U16BE:
        case AV_CODEC_ID_PCM_S24LE:
        case AV_CODEC_ID_PCM_S24BE:
        case AV_CODEC_ID_PCM_U24LE:
        case AV_CODEC_ID_PCM_U24BE:
        case AV_CODEC_ID_PCM_S32LE:
        case AV_CODEC_ID_PCM_S32BE:
        case AV_CODEC_ID_PCM_U32LE:
        case AV_CODEC_ID_PCM_U32BE:
        case AV_CODEC_ID_PCM_F32LE:
        case AV_CODEC_ID_PCM_F32BE:
        case AV_CODEC_ID_PCM_F64LE:
        case AV_CODEC_ID_PCM_F64BE:
        case AV_CODEC_ID_PCM_ALAW:
        case AV_CODEC_ID_PCM_MULAW:
        case AV_CODEC_ID_ADPCM_MS:
        case AV_CODEC_ID_ADPCM_IMA_WAV:
            return true;
        default:
            return false;
    }
}

}  // namespace zuno::audio::decode
