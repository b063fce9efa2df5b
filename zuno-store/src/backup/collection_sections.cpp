// The readers of `likes`, `ratings`, `overrides` and `labels`.
#include "entry_form.hpp"
#include "section_readers.hpp"
#include "value_reads.hpp"

namespace zuno::store::backup {
namespace {

// The match is exact and case-sensitive: "Track" gives no kind.
std::optional<LikeKind> like_kind_from_name(std::string_view name) {
    if (name == "track")
        return LikeKind::Track;
    if (name == "album")
        return LikeKind::Album;
    if (name == "artist")
        return LikeKind::Artist;
    return std::nullopt;
}

// The expected names are spelled out in the message, so a new kind has to be added here as well as
// in the lookup above.
ReadFailure unknown_like_kind(const JsonPullReader& reader, std::string_view name) {
    return reader.shape_failure("unknown variant `" + std::string(name) +
                                "`, expected one of `track`, `album`, `artist`");
}

PullRead<void> read_kind_field(JsonPullReader& reader, LikeEntry& entry, const BackupReadCaps&) {
    auto kind = read_like_kind(reader);
    if (!kind)
        return std::unexpected(kind.error());
    entry.kind = *kind;
    return {};
}

// The override's value may be JSON of any shape, so it is held as a JSON value instead of being
// read into a typed member. With a depth limit of 10 and 3 levels already open, it may nest 7
// more.
PullRead<void> read_override_value_field(JsonPullReader& reader, OverrideEntry& entry,
                                         const BackupReadCaps&) {
    // The value counts towards the document's nesting: it may open the levels left below it.
    auto value = read_held_json(reader, reader.max_depth() - reader.depth(), std::nullopt);
    if (!value)
        return std::unexpected(value.error());
    entry.value = std::move(*value);
    return {};
}

// The cap holds for the list of one label, not for the total over all labels; albums have a cap of
// their own.
PullRead<void> read_label_tracks_field(JsonPullReader& reader, LabelEntry& entry,
                                       const BackupReadCaps& caps) {
    auto list = read_index_list(reader, caps.label_tracks);
    if (!list)
        return std::unexpected(list.error());
    entry.tracks = std::move(*list);
    return {};
}

PullRead<void> read_label_albums_field(JsonPullReader& reader, LabelEntry& entry,
                                       const BackupReadCaps& caps) {
    auto list = read_index_list(reader, caps.label_albums);
    if (!list)
        return std::unexpected(list.error());
    entry.albums = std::move(*list);
    return {};
}

// Just kind and at are required, so a like can be read without the target its kind calls for. That
// match is left to check_backup_references, which needs the whole document. The order of the rows
// is also the order of the array form, so moving one changes how arrays are read.
const EntryForm<LikeEntry, 5> kLikeEntryForm{
    "LikeEntry",
    {{{"kind", true, &read_kind_field},
      {"track", false, &member_reader<LikeEntry, &LikeEntry::track>},
      {"album", false, &member_reader<LikeEntry, &LikeEntry::album>},
      {"artist", false, &member_reader<LikeEntry, &LikeEntry::artist>},
      {"at", true, &member_reader<LikeEntry, &LikeEntry::at>}}}};

const EntryForm<RatingEntry, 3> kRatingEntryForm{
    "RatingEntry",
    {{{"track", true, &member_reader<RatingEntry, &RatingEntry::track>},
      {"halfStars", true, &member_reader<RatingEntry, &RatingEntry::half_stars>},
      {"at", true, &member_reader<RatingEntry, &RatingEntry::at>}}}};

// An object may leave out source, but an array cannot skip it: at is the fifth element and
// required, so an array of four elements is refused.
const EntryForm<OverrideEntry, 5> kOverrideEntryForm{
    "OverrideEntry",
    {{{"track", true, &member_reader<OverrideEntry, &OverrideEntry::track>},
      {"field", true, &member_reader<OverrideEntry, &OverrideEntry::field>},
      {"value", true, &read_override_value_field},
      {"source", false, &member_reader<OverrideEntry, &OverrideEntry::source>},
      {"at", true, &member_reader<OverrideEntry, &OverrideEntry::at>}}}};

// An array of three elements is a complete label, since the two lists at the end are optional and
// stay empty when absent.
const EntryForm<LabelEntry, 5> kLabelEntryForm{
    "LabelEntry",
    {{{"name", true, &member_reader<LabelEntry, &LabelEntry::name>},
      {"color", true, &member_reader<LabelEntry, &LabelEntry::color>},
      {"position", true, &member_reader<LabelEntry, &LabelEntry::position>},
      {"tracks", false, &read_label_tracks_field},
      {"albums", false, &read_label_albums_field}}}};

}  // namespace

// Accepts a kind as a plain string or as an object with one member whose key is the kind and whose
// value is null, so "album" and {"album": null} give the same result. Anything else fails,
// including an empty object and one with a second member.
PullRead<LikeKind> read_like_kind(JsonPullReader& reader) {
    const JsonToken token = reader.peek();
    if (token == JsonToken::String) {
        auto name = reader.read_string();
        if (!name)
            return std::unexpected(name.error());
        auto kind = like_kind_from_name(*name);
        if (!kind)
            return std::unexpected(unknown_like_kind(reader, *name));
        return *kind;
    }
    if (token != JsonToken::ObjectBegin) {
        // Input that has run out gets its own message, apart from a token of the wrong sort.
        if (token == JsonToken::End)
            return std::unexpected(reader.syntax_failure("EOF while parsing a value"));
        return std::unexpected(reader.syntax_failure("expected value"));
    }
    // The object form: {"album": null}.
    if (auto begun = reader.begin_object(); !begun)
        return std::unexpected(begun.error());
    bool first = true;
    std::string_view key;
    auto more = reader.next_member(first, key);
    if (!more)
        return std::unexpected(more.error());
    if (!*more)
        return std::unexpected(reader.syntax_failure("expected value"));
    // The kind is resolved before the reader moves on, because key is filled again by the second
    // next_member call below.
    auto kind = like_kind_from_name(key);
    if (!kind)
        return std::unexpected(unknown_like_kind(reader, key));
    const JsonToken value = reader.peek();
    if (value != JsonToken::Null)
        return std::unexpected(reader.type_mismatch(value, "unit variant"));
    if (auto null = reader.read_null(); !null)
        return std::unexpected(null.error());
    // This call has to report the end of the object; it is what refuses {"album": null, "track":
    // null}.
    more = reader.next_member(first, key);
    if (!more)
        return std::unexpected(more.error());
    if (*more)
        return std::unexpected(reader.syntax_failure("expected value"));
    return *kind;
}

PullRead<std::vector<LikeEntry>> read_likes_section(JsonPullReader& reader,
                                                    const BackupReadCaps& caps) {
    return read_entry_list(reader, kLikeEntryForm, caps.likes, caps);
}

PullRead<std::vector<RatingEntry>> read_ratings_section(JsonPullReader& reader,
                                                        const BackupReadCaps& caps) {
    return read_entry_list(reader, kRatingEntryForm, caps.ratings, caps);
}

PullRead<std::vector<OverrideEntry>> read_overrides_section(JsonPullReader& reader,
                                                            const BackupReadCaps& caps) {
    return read_entry_list(reader, kOverrideEntryForm, caps.overrides, caps);
}

// Takes the full 64-bit range, as the reader here does not know how many tracks or albums the
// document has. Whether an index points at a row is settled later by check_backup_references. An
// empty array gives an empty list, even with a cap of 0.
PullRead<std::vector<std::uint64_t>> read_index_list(JsonPullReader& reader, std::size_t cap) {
    return read_bounded_list<std::uint64_t>(
        reader, cap, [](JsonPullReader& r) { return read_unsigned_value(r, UINT64_MAX, "u64"); });
}

// Two bounds apply: caps.labels limits the number of labels, while the caps object is passed on so
// that the field readers can limit the lists inside each one.
PullRead<std::vector<LabelEntry>> read_labels_section(JsonPullReader& reader,
                                                      const BackupReadCaps& caps) {
    return read_entry_list(reader, kLabelEntryForm, caps.labels, caps);
}

}  // namespace zuno::store::backup
