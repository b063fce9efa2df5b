#pragma once
// The generic tag keys the library reads, and the one table of what each feeds. A reader
// presents every format's frames and fields under these keys; names are the Vorbis-comment
// field names. The `source` column records the mappings that are easy to get wrong.
#include <array>
#include <cstdint>
#include <string_view>

namespace zuno::core::taglib {

enum class TagKey : std::uint8_t {
    TrackTitle,
    TrackArtist,
    AlbumTitle,
    AlbumArtist,
    Composer,
    Genre,
    TrackTitleSortOrder,
    TrackArtistSortOrder,
    AlbumArtistSortOrder,
    AlbumTitleSortOrder,
    RecordingDate,
    Year,
    TrackNumber,
    TrackTotal,
    DiscNumber,
    DiscTotal,
    Comment,
    Lyrics,
    Bpm,
    IntegerBpm,
    Isrc,
    MusicBrainzRecordingId,
    MusicBrainzTrackId,
    MusicBrainzReleaseId,
    ReplayGainTrackGain,
    ReplayGainTrackPeak,
    ReplayGainAlbumGain,
    ReplayGainAlbumPeak,
    CompilationFlag,
    Popularimeter,
};

struct TagKeyInfo {
    TagKey key;
    std::string_view name;    // the generic (Vorbis-comment) name
    std::string_view feeds;   // the track field it fills
    std::string_view source;  // where the value comes from, when that is a trap
};

inline constexpr std::array<TagKeyInfo, 30> kTagKeys = {{
    {TagKey::TrackTitle, "TITLE", "title", ""},
    {TagKey::TrackArtist, "ARTIST", "artists and featured artists, artist", ""},
    {TagKey::AlbumTitle, "ALBUM", "album", ""},
    {TagKey::AlbumArtist, "ALBUMARTIST", "album artists, album_artist", ""},
    {TagKey::Composer, "COMPOSER", "composers, composer", ""},
    {TagKey::Genre, "GENRE", "genres, genre", ""},
    {TagKey::TrackTitleSortOrder, "TITLESORT", "sort_title", ""},
    {TagKey::TrackArtistSortOrder, "ARTISTSORT", "artist_sort", ""},
    {TagKey::AlbumArtistSortOrder, "ALBUMARTISTSORT", "album_artist_sort", ""},
    {TagKey::AlbumTitleSortOrder, "ALBUMSORT", "album_sort", ""},
    {TagKey::RecordingDate, "DATE", "date_text, then year", "ID3v2 TDRC is the recording date"},
    {TagKey::Year, "YEAR", "year, then date_text", "ID3v2.3 TYER"},
    {TagKey::TrackNumber, "TRACKNUMBER", "track_num", "a combined 3/12 arrives split"},
    {TagKey::TrackTotal, "TRACKTOTAL", "track_total", ""},
    {TagKey::DiscNumber, "DISCNUMBER", "disc_num", "a combined 1/2 arrives split"},
    {TagKey::DiscTotal, "DISCTOTAL", "disc_total", ""},
    {TagKey::Comment, "COMMENT", "comment", ""},
    {TagKey::Lyrics, "LYRICS", "embedded lyrics, has_embedded_lyrics", "ID3v2 USLT"},
    {TagKey::Bpm, "BPM", "bpm", ""},
    {TagKey::IntegerBpm, "BPM (integer)", "bpm when BPM is missing", "ID3v2 TBPM, MP4 tmpo"},
    {TagKey::Isrc, "ISRC", "isrc", ""},
    {TagKey::MusicBrainzRecordingId, "MUSICBRAINZ_TRACKID", "mb_recording_id",
     "the recording id despite its name; ID3v2 UFID of musicbrainz.org"},
    {TagKey::MusicBrainzTrackId, "MUSICBRAINZ_RELEASETRACKID", "mb_track_id",
     "the release track id"},
    {TagKey::MusicBrainzReleaseId, "MUSICBRAINZ_ALBUMID", "mb_release_id", ""},
    {TagKey::ReplayGainTrackGain, "REPLAYGAIN_TRACK_GAIN", "rg_track_gain_db", ""},
    {TagKey::ReplayGainTrackPeak, "REPLAYGAIN_TRACK_PEAK", "rg_track_peak", ""},
    {TagKey::ReplayGainAlbumGain, "REPLAYGAIN_ALBUM_GAIN", "rg_album_gain_db", ""},
    {TagKey::ReplayGainAlbumPeak, "REPLAYGAIN_ALBUM_PEAK", "rg_album_peak", ""},
    {TagKey::CompilationFlag, "COMPILATION", "compilation", "MP4 cpil, ID3v2 TCMP"},
    {TagKey::Popularimeter, "RATING", "rating",
     "ID3v2 POPM (binary), Vorbis and APE RATING, MP4 rate (text)"},
}};

// The table lists every key once, in the enum's order.
static_assert([] {
    for (std::size_t i = 0; i < kTagKeys.size(); ++i) {
        if (static_cast<std::size_t>(kTagKeys[i].key) != i) {
            return false;
        }
    }
    return static_cast<std::size_t>(TagKey::Popularimeter) + 1 == kTagKeys.size();
}());

}  // namespace zuno::core::taglib
