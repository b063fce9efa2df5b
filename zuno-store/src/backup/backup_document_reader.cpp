// read_backup_document: the header pass, the full pass and the sorting of their failures.
#include <array>

#include "section_readers.hpp"
#include "value_reads.hpp"
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {
namespace {

using Kind = BackupImportError::Kind;

// The cap message is looked for first, whatever kind the failure carries, so an overlong list is
// not reported as a wrong shape or as bad JSON. Only the Json kind keeps the reader's message.
BackupImportError sort_read_failure(const ReadFailure& failure) {
    if (failure.message.find(kCapFailureMessage) != std::string::npos)
        return {Kind::TooLong, 0, {}};
    if (failure.kind == ReadFailureKind::Shape)
        return {Kind::NotADocument, 0, {}};
    return {Kind::Json, 0, failure.message};
}

BackupImportError not_a_document() {
    return {Kind::NotADocument, 0, {}};
}

// A header key's value as met: its token, and what was read of it when it had the right kind.
struct HeaderValue {
    // Zero means the key was absent, and two or more that it was repeated; the final check accepts
    // exactly one.
    unsigned count = 0;
    JsonToken token = JsonToken::Null;
    std::string text;
    JsonNumber number;
};

// Reads the top-level value for `format` and `version` alone. Every other value is only
// syntax-checked, and shapes are judged only once the whole text has proved to be JSON, so that
// a malformed text is always reported as such.
std::expected<std::uint32_t, BackupImportError> read_header(std::string_view bytes) {
    JsonPullReader reader(bytes, kBackupMaxNesting);
    const JsonToken top = reader.peek();
    // Even a top-level value of the wrong kind is read to its end first: `[1]` is valid JSON and
    // gives NotADocument, while `[1] x` fails in expect_end and is sorted as a read failure.
    if (top != JsonToken::ObjectBegin) {
        if (auto skipped = reader.skip_value(std::nullopt); !skipped)
            return std::unexpected(sort_read_failure(skipped.error()));
        if (auto end = reader.expect_end(); !end)
            return std::unexpected(sort_read_failure(end.error()));
        return std::unexpected(not_a_document());
    }
    if (auto begun = reader.begin_object(); !begun)
        return std::unexpected(sort_read_failure(begun.error()));
    HeaderValue format;
    HeaderValue version;
    bool first = true;
    std::string_view key;
    while (true) {
        auto more = reader.next_member(first, key);
        if (!more)
            return std::unexpected(sort_read_failure(more.error()));
        if (!*more)
            break;
        HeaderValue* slot = key == "format" ? &format : key == "version" ? &version : nullptr;
        const JsonToken token = reader.peek();
        if (slot != nullptr) {
            ++slot->count;  // a repeat is refused below, so the last one may overwrite
            slot->token = token;
        }
        // A value of the wrong kind, such as a number under `format`, goes to skip_value like an
        // unknown key. Its token is already recorded, so the refusal can wait until the rest of
        // the text has been checked.
        if (slot == &format && token == JsonToken::String) {
            auto text = reader.read_string();
            if (!text)
                return std::unexpected(sort_read_failure(text.error()));
            format.text = std::move(*text);
        } else if (slot == &version && token == JsonToken::Number) {
            auto number = reader.read_number();
            if (!number)
                return std::unexpected(sort_read_failure(number.error()));
            version.number = *number;
        } else if (auto skipped = reader.skip_value(std::nullopt); !skipped) {
            return std::unexpected(sort_read_failure(skipped.error()));
        }
    }
    if (auto end = reader.expect_end(); !end)
        return std::unexpected(sort_read_failure(end.error()));

    // The range is tested before the cast below: 4294967296 is refused here, where the cast would
    // have turned it into 0.
    if (format.count != 1 || version.count != 1 || format.token != JsonToken::String ||
        version.token != JsonToken::Number || version.number.form != JsonNumber::Form::Unsigned ||
        version.number.unsigned_value > UINT32_MAX)
        return std::unexpected(not_a_document());
    // The format name is judged before the version, so a document of some other format with a high
    // version number is not called a newer backup.
    if (format.text != kBackupFormat)
        return std::unexpected(not_a_document());
    const auto number = static_cast<std::uint32_t>(version.number.unsigned_value);
    // Only higher versions are turned away, and the number goes along for the error text. Lower
    // ones pass on to the full read.
    if (number > kBackupVersion)
        return std::unexpected(BackupImportError{Kind::NewerFormat, number, {}});
    return number;
}

// The values do three jobs: they index kDocKeys, number the bits in `seen` and select the case in
// read_doc_key. A new key needs the same position here and in kDocKeys.
enum class DocKey : std::uint8_t {
    Format,
    Version,
    CreatedAtMs,
    AppVersion,
    Settings,
    Themes,
    Tracks,
    Albums,
    Likes,
    Ratings,
    Overrides,
    Labels,
    Folders,
    Playlists,
    History,
};

// The order must follow DocKey. When a key is added the size has to grow with it; a size larger
// than the list would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, 15> kDocKeys{
    "format", "version", "createdAtMs", "appVersion", "settings", "themes",    "tracks", "albums",
    "likes",  "ratings", "overrides",   "labels",     "folders",  "playlists", "history"};

// Moves a section into its field only when the read succeeded; on failure the field is untouched
// and the error is passed up.
template <class T>
PullRead<void> store_into(PullRead<T>&& read, T& out) {
    if (!read)
        return std::unexpected(read.error());
    out = std::move(*read);
    return {};
}

// The reader must stand on the key's value. Scalars are read straight into the document, while the
// list sections are built apart under the caps and then moved in.
PullRead<void> read_doc_key(JsonPullReader& reader, DocKey key, BackupDoc& doc,
                            const BackupReadCaps& caps) {
    switch (key) {
        case DocKey::Format:
            return read_into(reader, doc.format);
        case DocKey::Version:
            return read_into(reader, doc.version);
        case DocKey::CreatedAtMs:
            return read_into(reader, doc.created_at_ms);
        case DocKey::AppVersion:
            return read_into(reader, doc.app_version);
        case DocKey::Settings:
            return store_into(read_settings_section(reader, caps), doc.settings);
        case DocKey::Themes:
            return store_into(read_themes_section(reader, caps), doc.themes);
        case DocKey::Tracks:
            return store_into(read_tracks_section(reader, caps), doc.tracks);
        case DocKey::Albums:
            return store_into(read_albums_section(reader, caps), doc.albums);
        case DocKey::Likes:
            return store_into(read_likes_section(reader, caps), doc.likes);
        case DocKey::Ratings:
            return store_into(read_ratings_section(reader, caps), doc.ratings);
        case DocKey::Overrides:
            return store_into(read_overrides_section(reader, caps), doc.overrides);
        case DocKey::Labels:
            return store_into(read_labels_section(reader, caps), doc.labels);
        case DocKey::Folders:
            return store_into(read_folders_section(reader, caps), doc.folders);
        case DocKey::Playlists:
            return store_into(read_playlists_section(reader, caps), doc.playlists);
        case DocKey::History:
            return store_into(read_history_section(reader, caps), doc.history);
    }
    return {};
}

// Starts again from the first byte with its own reader, as the header pass keeps nothing but its
// verdict. Unlike that pass it stops at the first failure of either kind, shape or syntax.
PullRead<BackupDoc> read_full_document(std::string_view bytes, const BackupReadCaps& caps) {
    JsonPullReader reader(bytes, kBackupMaxNesting);
    const JsonToken top = reader.peek();
    if (top != JsonToken::ObjectBegin)
        return std::unexpected(reader.type_mismatch(top, "struct BackupDoc"));
    if (auto begun = reader.begin_object(); !begun)
        return std::unexpected(begun.error());
    BackupDoc doc;
    // Clears any initial text, so that the field can hold only what the document says.
    doc.format.clear();
    std::uint32_t seen = 0;
    bool first = true;
    std::string_view key;
    while (true) {
        auto more = reader.next_member(first, key);
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            break;
        // The position found is the DocKey value as well: "themes" is at 5, so its bit is 1 << 5 =
        // 32. Fifteen keys fit well within the 32 bits of `seen`.
        std::size_t i = 0;
        while (i < kDocKeys.size() && kDocKeys[i] != key)
            ++i;
        // Unknown keys are syntax-checked and dropped, so extra members do not stop a document
        // from being read, and repeats among them go unnoticed.
        if (i == kDocKeys.size()) {
            if (auto skipped = reader.skip_value(std::nullopt); !skipped)
                return std::unexpected(skipped.error());
            continue;
        }
        const std::uint32_t bit = std::uint32_t{1} << i;
        // Tested before the value is read, so a second occurrence cannot overwrite or extend what
        // the first one stored.
        if ((seen & bit) != 0)
            return std::unexpected(
                reader.shape_failure("duplicate field `" + std::string(kDocKeys[i]) + "`"));
        seen |= bit;
        if (auto read = read_doc_key(reader, static_cast<DocKey>(i), doc, caps); !read)
            return std::unexpected(read.error());
    }
    if (auto end = reader.expect_end(); !end)
        return std::unexpected(end.error());
    // Only these three keys must be present; any other absent key leaves its field as BackupDoc
    // initialised it. The check follows expect_end, so trailing text is reported ahead of a
    // missing field.
    for (const DocKey required : {DocKey::Format, DocKey::Version, DocKey::CreatedAtMs}) {
        const auto i = static_cast<std::size_t>(required);
        if ((seen & (std::uint32_t{1} << i)) == 0)
            return std::unexpected(
                reader.shape_failure("missing field `" + std::string(kDocKeys[i]) + "`"));
    }
    return doc;
}

}  // namespace

// `detail` is read for two kinds only: for Dangling it names the thing pointed at, for Json it is
// the reader's message. `version` matters to NewerFormat alone. The return after the switch covers
// a value outside the enum.
std::string backup_import_error_text(const BackupImportError& error) {
    switch (error.kind) {
        case Kind::NotADocument:
            return "not an zuno-data document";
        case Kind::NewerFormat:
            return "written by a newer Zuno (format version " + std::to_string(error.version) + ")";
        case Kind::TooLong:
            return "a list is longer than Zuno reads";
        case Kind::Dangling:
            return "an entry points at a " + error.detail + " that does not exist";
        case Kind::Json:
            return "not valid JSON: " + error.detail;
    }
    return "not an zuno-data document";
}

// The steps go from cheap and general to specific. The header pass comes first so that a newer
// document is reported as newer, not as a shape failure caused by fields this reader does not
// know. References are checked last, because they can only be resolved once all the sections are
// in.
std::expected<BackupDoc, BackupImportError> read_backup_document(std::string_view bytes,
                                                                 const BackupReadCaps& caps) {
    if (auto header = read_header(bytes); !header)
        return std::unexpected(header.error());
    auto doc = read_full_document(bytes, caps);
    if (!doc)
        return std::unexpected(sort_read_failure(doc.error()));
    if (auto dangling = check_backup_references(*doc))
        return std::unexpected(BackupImportError{Kind::Dangling, 0, std::string(*dangling)});
    return std::move(*doc);
}

}  // namespace zuno::store::backup
