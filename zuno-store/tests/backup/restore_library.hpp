#pragma once
// A real library.db for the restore's tests: tracks written with the plain-SQL builder under
// root 1 (paths "/m/t<n>.flac"), a direct connection beside the store's pools, and backup
// documents whose track references match by path.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuno/store/backup/backup_restore.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store::backup::fixtures {

class RestoreLibrary {
  public:
    RestoreLibrary() {
        auto opened = open_store(folder_.path() / "library.db");
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        builder_.emplace(*sql_);
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    }
    ~RestoreLibrary() {
        builder_.reset();
        sql_.reset();
        close_store_pools(store_);
    }
    RestoreLibrary(const RestoreLibrary&) = delete;
    RestoreLibrary& operator=(const RestoreLibrary&) = delete;

    zuno::testing::SqlFile& sql() { return *sql_; }
    zuno::testing::LibraryBuilder& library() { return *builder_; }
    const Store& store() const { return store_; }

    // `count` tracks "Song <n>" by "Ann" on "First"; gives their ids.
    std::vector<std::int64_t> tracks(int count) {
        std::vector<std::int64_t> ids;
        for (int n = 0; n < count; ++n)
            ids.push_back(builder_->add({"Song " + std::to_string(n), "Ann", "First"}));
        return ids;
    }

    RestoreReport restore(const BackupDoc& doc, RestoreSections sections) {
        auto report = restore_backup_rows(store_, doc, sections);
        if (!report)
            throw std::runtime_error(report.error().debug());
        return *report;
    }
    std::string one(const std::string& sql) { return sql_->one(sql); }
    std::vector<std::string> rows(const std::string& sql) { return sql_->rows(sql); }

  private:
    zuno::testing::TempFolder folder_;
    Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
};

// A reference to the library's "/m/t<n>.flac", matched by its path.
inline TrackRef path_ref(int n) {
    return TrackRef{std::nullopt, "/m/t" + std::to_string(n) + ".flac", "", "", "", 0};
}

// A document whose `tracks` are "/m/t1.flac" to "/m/t<count>.flac", then one path in no library.
inline BackupDoc doc_with_tracks(int count) {
    BackupDoc doc;
    doc.created_at_ms = 1;
    for (int n = 1; n <= count; ++n)
        doc.tracks.push_back(path_ref(n));
    doc.tracks.push_back({std::nullopt, "/elsewhere/gone.flac", "Gone", "Nobody", "", 1});
    return doc;
}

inline PlaylistEntry playlist_entry(std::string name, std::optional<std::uint32_t> folder,
                                    std::vector<PlaylistItemEntry> items = {}) {
    PlaylistEntry entry;
    entry.name = std::move(name);
    entry.folder = folder;
    entry.created_at = 10;
    entry.updated_at = 20;
    entry.items = std::move(items);
    return entry;
}

inline constexpr RestoreSections kAllRowSections{true, true, true, true, true, true};

}  // namespace zuno::store::backup::fixtures
