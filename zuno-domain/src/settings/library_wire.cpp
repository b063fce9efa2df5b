// The wire declarations of the types in library.hpp: their descriptions and codecs.
#include "zuno/domain/settings/library.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Ties the members of LibrarySettings to names and descriptions. The names are written in
// snake_case and `rename_all` turns them into the wire keys: "cover_cache_mb" becomes
// "coverCacheMb". validate_library_settings spells those keys out as literals when it reports a
// bad field, so a field renamed here has to be renamed there too.
template <>
struct Declare<LibrarySettings> {
    using S = LibrarySettings;
    static const auto& get() {
        // Built on the first call and shared from then on; C++ makes the initialization of a local
        // static thread-safe. `library_settings_default` is handed over as a function, not as a
        // value. The limits are not part of this description: that the cache size lies in 50 to
        // 20000 is checked by validate_library_settings.
        static const auto d =
            record<S>("LibrarySettings", "zuno_domain::settings")
                .rename_all(Rename::CamelCase)
                .defaults(library_settings_default)
                .fields(
                    field(&S::path, "path")
                        .doc({"The library folder. Moves to the roots table. The webview",
                              "can read it but only `select_library_folder` changes it."}),
                    field(&S::artist_separators, "artist_separators")
                        .doc({"Text that separates several artists (and genres) written in one "
                              "tag value, such as",
                              "`;` or ` / `. A comma is not a default: \"Earth, Wind & Fire\" is "
                              "one band. Applies to",
                              "files read after the change; \"Rescan\" re-reads only files that "
                              "changed on disk."}),
                    field(&S::cover_cache_mb, "cover_cache_mb")
                        .doc({"How big the cover cache may grow before the oldest thumbnails are "
                              "deleted (they are made",
                              "again when shown). Stored originals are never deleted, so the "
                              "cache can exceed this when",
                              "the originals alone are bigger."}),
                    field(&S::ledger_snapshots_keep, "ledger_snapshots_keep")
                        .doc({"How many of the daily library-ledger snapshots in the app's "
                              "`backups` folder are kept,",
                              "besides the first one ever taken. The ledger itself is never "
                              "trimmed."}),
                    field(&S::auto_backup_history, "auto_backup_history")
                        .doc({"Whether the weekly automatic backup carries the listening history "
                              "(on by default: it",
                              "keeps a restore complete). Off leaves the history out of the files "
                              "Zuno writes by",
                              "itself; a backup the user saves by hand has its own checkbox."}));
        return d;
    }
};

// Has to stay below the specialization: get() has a deduced return type, so its body must be seen
// before anything calls it.
ZUNO_WIRE_DEFINE_RECORD_CODEC(LibrarySettings)

}  // namespace zuno::domain::wire
