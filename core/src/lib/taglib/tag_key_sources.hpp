/*
 * Maps TagLib property names to generic keys, with one table row per key and one name column per
 * tag format. key_for_property picks the column for the format and scans the rows for the name.
 * The same name can lead to different keys in different formats, so a lookup needs the format the
 * property map came from.
 */
#pragma once
// Where each generic key comes from, per tag format: the name of TagLib's property map entry
// that feeds it, or "" where the format's own tag is read instead (see the `note`). ID3v1 and
// RIFF INFO use the `other` column. Pictures are no key: APIC, FLAC and Xiph
// METADATA_BLOCK_PICTURE, MP4 covr (counted as front covers) and APE "Cover Art (...)" items.
#include <array>
#include <string_view>

#include "zuno/core/lib/taglib/tag_key.hpp"

namespace zuno::core::taglib {

// Selects the column in key_for_property. A new format needs a column in KeySource and a branch
// there, or it falls through to `other`.
enum class TagFormat : std::uint8_t { Id3v2, Xiph, Mp4, Ape, Other };

// The rows are filled by position, so the order of the fields has to match the order of the
// strings in the table. Swapping two columns would still compile and would feed the wrong keys.
struct KeySource {
    TagKey key;
    std::string_view id3v2;
    std::string_view xiph;
    std::string_view mp4;
    std::string_view ape;
    std::string_view other;
    // Explains the source to the reader of the table; the lookup does not use it.
    std::string_view note;
};

// The names have to be in upper case, as TagLib's property map keys are. BPM shows why the columns
// differ: it feeds IntegerBpm for ID3v2 and MP4 but Bpm for Vorbis comments and APE. Take care
// with the MusicBrainz rows: MUSICBRAINZ_TRACKID is the recording, and the track has
// MUSICBRAINZ_RELEASETRACKID. The array size has to follow the rows: too many rows fail to
// compile, and too few leave blank rows that match nothing.
inline constexpr std::array<KeySource, 30> kKeySources = {{
    {TagKey::TrackTitle, "TITLE", "TITLE", "TITLE", "TITLE", "TITLE", "TIT2, ©nam"},
    {TagKey::TrackArtist, "ARTIST", "ARTIST", "ARTIST", "ARTIST", "ARTIST", "TPE1, ©ART"},
    {TagKey::AlbumTitle, "ALBUM", "ALBUM", "ALBUM", "ALBUM", "ALBUM", "TALB, ©alb"},
    {TagKey::AlbumArtist, "ALBUMARTIST", "ALBUMARTIST", "ALBUMARTIST", "ALBUMARTIST", "",
     "TPE2, aART, APE Album Artist"},
    {TagKey::Composer, "COMPOSER", "COMPOSER", "COMPOSER", "COMPOSER", "", "TCOM, ©wrt"},
    {TagKey::Genre, "GENRE", "GENRE", "GENRE", "GENRE", "GENRE", "TCON, ©gen"},
    {TagKey::TrackTitleSortOrder, "TITLESORT", "TITLESORT", "TITLESORT", "TITLESORT", "",
     "TSOT, sonm"},
    {TagKey::TrackArtistSortOrder, "ARTISTSORT", "ARTISTSORT", "ARTISTSORT", "ARTISTSORT", "",
     "TSOP, soar"},
    {TagKey::AlbumArtistSortOrder, "ALBUMARTISTSORT", "ALBUMARTISTSORT", "ALBUMARTISTSORT",
     "ALBUMARTISTSORT", "", "TSO2, soaa"},
    {TagKey::AlbumTitleSortOrder, "ALBUMSORT", "ALBUMSORT", "ALBUMSORT", "ALBUMSORT", "",
     "TSOA, soal"},
    {TagKey::RecordingDate, "DATE", "DATE", "DATE", "DATE", "DATE",
     "TDRC (TagLib turns ID3v2.3 TYER and TDAT into it), ©day, APE Year, ID3v1 year"},
    {TagKey::Year, "", "YEAR", "", "", "", "a YEAR field of Vorbis comments"},
    {TagKey::TrackNumber, "TRACKNUMBER", "TRACKNUMBER", "TRACKNUMBER", "TRACKNUMBER", "TRACKNUMBER",
     "ID3v2 TRCK and MP4 trkn split at \"/\" into number and total"},
    {TagKey::TrackTotal, "TRACKTOTAL", "TRACKTOTAL", "", "TRACKTOTAL", "",
     "the split TRCK and trkn; a TRACKTOTAL field (ID3v2 TXXX, Vorbis, APE)"},
    {TagKey::DiscNumber, "DISCNUMBER", "DISCNUMBER", "DISCNUMBER", "DISCNUMBER", "",
     "ID3v2 TPOS and MP4 disk split at \"/\" into number and total"},
    {TagKey::DiscTotal, "DISCTOTAL", "DISCTOTAL", "", "DISCTOTAL", "",
     "the split TPOS and disk; a DISCTOTAL field"},
    {TagKey::Comment, "COMMENT", "COMMENT", "COMMENT", "COMMENT", "COMMENT",
     "COMM without description, ©cmt"},
    {TagKey::Lyrics, "LYRICS", "LYRICS", "LYRICS", "LYRICS", "", "USLT, ©lyr"},
    {TagKey::Bpm, "", "BPM", "", "BPM", "", "a decimal BPM field"},
    {TagKey::IntegerBpm, "BPM", "", "BPM", "", "", "TBPM, tmpo"},
    {TagKey::Isrc, "ISRC", "ISRC", "ISRC", "ISRC", "", "TSRC"},
    {TagKey::MusicBrainzRecordingId, "MUSICBRAINZ_TRACKID", "MUSICBRAINZ_TRACKID",
     "MUSICBRAINZ_TRACKID", "MUSICBRAINZ_TRACKID", "", "UFID http://musicbrainz.org"},
    {TagKey::MusicBrainzTrackId, "MUSICBRAINZ_RELEASETRACKID", "MUSICBRAINZ_RELEASETRACKID",
     "MUSICBRAINZ_RELEASETRACKID", "MUSICBRAINZ_RELEASETRACKID", "", "TXXX"},
    {TagKey::MusicBrainzReleaseId, "MUSICBRAINZ_ALBUMID", "MUSICBRAINZ_ALBUMID",
     "MUSICBRAINZ_ALBUMID", "MUSICBRAINZ_ALBUMID", "", "TXXX"},
    {TagKey::ReplayGainTrackGain, "REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_GAIN",
     "REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_GAIN", "", "TXXX"},
    {TagKey::ReplayGainTrackPeak, "REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_TRACK_PEAK",
     "REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_TRACK_PEAK", "", "TXXX"},
    {TagKey::ReplayGainAlbumGain, "REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_GAIN",
     "REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_GAIN", "", "TXXX"},
    {TagKey::ReplayGainAlbumPeak, "REPLAYGAIN_ALBUM_PEAK", "REPLAYGAIN_ALBUM_PEAK",
     "REPLAYGAIN_ALBUM_PEAK", "REPLAYGAIN_ALBUM_PEAK", "", "TXXX"},
    {TagKey::CompilationFlag, "COMPILATION", "COMPILATION", "COMPILATION", "COMPILATION", "",
     "TCMP, cpil"},
    {TagKey::Popularimeter, "", "RATING", "", "RATING", "",
     "ID3v2 POPM frames as binary items; the MP4 rate item as text"},
}};

// The generic key a property map entry of `format` feeds, or none.
inline std::optional<TagKey> key_for_property(TagFormat format, std::string_view property) {
    // The first matching row wins, so a name should stand only once in a column; a second row with
    // it would never be reached.
    for (const KeySource& row : kKeySources) {
        const std::string_view name = format == TagFormat::Id3v2  ? row.id3v2
                                      : format == TagFormat::Xiph ? row.xiph
                                      : format == TagFormat::Mp4  ? row.mp4
                                      : format == TagFormat::Ape  ? row.ape
                                                                  : row.other;
        // An empty name means that the format has no property for this key. The test keeps a
        // property with an empty name from matching such a row. "YEAR" gives Year for Xiph, but
        // for ID3v2 that column is empty and the result is none.
        if (!name.empty() && name == property) {
            return row.key;
        }
    }
    // The caller decides what to do with an unknown name; item_key in tag_contents.cpp then uses
    // the name itself as the key.
    return std::nullopt;
}

}  // namespace zuno::core::taglib
