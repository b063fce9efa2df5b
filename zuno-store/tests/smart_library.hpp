#pragma once
// A small library for the smart playlist tests, written with the shared plain-SQL builder into
// a real library.db, with the store opened over it and a log of the statements its pools start.
// Its tracks are named so that each edge of the rules' meaning has a track that shows it.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::store::testing {

inline constexpr std::int64_t kSmartNow = 1'700'000'000'000;
inline constexpr std::int64_t kSmartDay = 86'400'000;

class StatementCount {
  public:
    // Only the queries: a connection's set-up and the pool's check on lending ("SELECT 1") are
    // left out.
    void record(std::string_view sql) {
        if (!sql.starts_with("SELECT") || sql == "SELECT 1")
            return;
        const std::lock_guard lock(mutex_);
        statements_.emplace_back(sql);
    }
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(statements_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> statements_;
};

class SmartLibrary {
  public:
    SmartLibrary() {
        const auto path = folder_.path() / "library.db";
        {
            auto made = open_store(path, {});
            if (!made)
                throw std::runtime_error(made.error().debug());
            close_store_pools(made->store);
        }
        sql_.emplace(path);
        build(::zuno::testing::LibraryBuilder(*sql_));
        OpenOptions options;
        auto log = statements_;
        options.hooks.statement_observer = [log](std::string_view sql) { log->record(sql); };
        auto opened = open_store(path, options);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store_ = opened->store;
        statements_->take();
    }
    ~SmartLibrary() { close_store_pools(store_); }

    ReaderPool& pool() { return *store_.reader; }
    const Store& store() const { return store_; }
    ::zuno::testing::SqlFile& sql() { return *sql_; }
    std::int64_t id(const std::string& name) const { return ids_.at(name); }
    // The names of the ids, in the ids' order.
    std::vector<std::string> names(const std::vector<std::int64_t>& ids) const {
        std::vector<std::string> out;
        for (const auto id : ids)
            for (const auto& [name, known] : ids_)
                if (known == id)
                    out.push_back(name);
        return out;
    }
    // The statements started since the last call.
    std::vector<std::string> statements() { return statements_->take(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    void build(::zuno::testing::LibraryBuilder library) {
        using ::zuno::testing::TrackSpec;
        auto& file = *sql_;
        file.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        auto add = [&](const std::string& name, TrackSpec spec, std::int64_t added_days_ago) {
            const auto id = library.add(spec);
            ids_[name] = id;
            file.exec("UPDATE tracks SET added_at = " +
                      std::to_string(kSmartNow - added_days_ago * kSmartDay) +
                      " WHERE id = " + std::to_string(id));
            return id;
        };
        auto set = [&](const std::string& name, const std::string& assignment) {
            file.exec("UPDATE tracks SET " + assignment +
                      " WHERE id = " + std::to_string(ids_.at(name)));
        };
        // Titles, artists and albums differ in ASCII case and carry LIKE's special characters.
        const auto abc =
            add("abc", TrackSpec("ABC", "Ann", "First", "Rock/abc.flac", 1990, "Jazz", "flac"), 10);
        set("abc", "duration_ms = 300000, bitrate_kbps = 900, sample_rate_hz = 44100");
        library.rate(abc, 8);
        library.like("track", abc);
        library.play(abc, kSmartNow - 2 * kSmartDay);
        library.play(abc, kSmartNow - 1 * kSmartDay);

        const auto lower =
            add("lower", TrackSpec("abc", "bob", "first", "Pop/lower.mp3", std::nullopt, "", "mp3"),
                400);
        set("lower", "codec = NULL, duration_ms = 300001");
        library.rate(lower, 0);  // a stored 0 is unrated
        library.play(lower, kSmartNow - 100 * kSmartDay);

        const auto special = add("special",
                                 TrackSpec("50% off_now\\x", "Bob", "Second",
                                           "Rock/Sub/special.ogg", 1999, "Rock", "vorbis"),
                                 30);
        library.credit(special, "Ann", "feat", 1);  // Ann only as a featured artist
        set("special", "duration_ms = 200000, bitrate_kbps = 160");
        library.rate(special, 3);

        const auto composed = add("composed",
                                  TrackSpec("Quiet \"One\" l'été", "Cara", "", "Jazz/composed.opus",
                                            2000, "Jazz", "opus"),
                                  0);
        library.credit(composed, "Ann", "composer", 0);  // a composer is not an artist here
        set("composed", "duration_ms = 1000");

        const auto labelled = add("labelled",
                                  TrackSpec("Label Through Album", "Dan", "Labelled",
                                            "x/labelled.flac", 1980, "", "alac"),
                                  5);
        file.exec("INSERT INTO labels (id, name, color, created_at) VALUES (7, 'Seven', 'red', 1)");
        file.exec(
            "INSERT INTO label_albums (label_id, album_id) SELECT 7, album_id FROM tracks "
            "WHERE id = " +
            std::to_string(labelled));
        library.label(abc, "On Track");
        library.play(labelled, kSmartNow - 400 * kSmartDay);

        // Added exactly at the instant of an `after` rule, and one millisecond before it.
        add("at_instant", TrackSpec("At Instant", "Eve", "", "x/at.wav", 2001, "", "pcm"), 0);
        set("at_instant", "added_at = 1600000000000");
        add("before_instant",
            TrackSpec("Before Instant", "Eve", "", "x/before.wav", 2001, "", "pcm"), 0);
        set("before_instant", "added_at = 1599999999999");

        // Another root, and the tracks that never match: missing and offline.
        file.exec("INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
        TrackSpec other("Other Root", "Fay", "", "y/other.flac", 1990, "Jazz", "flac");
        other.root = 2;
        add("other_root", other, 1);
        const auto missing =
            add("missing",
                TrackSpec("ABC", "Ann", "First", "Rock/m.flac", 1990, "Jazz", "flac", true), 1);
        library.like("track", missing);
        library.rate(missing, 8);
        const auto offline = add(
            "offline",
            TrackSpec("ABC", "Ann", "First", "Rock/o.flac", 1990, "Jazz", "flac", false, true), 1);
        library.like("track", offline);
        library.rate(offline, 8);
    }

    TempFolder folder_;
    std::filesystem::path path_ = folder_.path() / "library.db";
    std::optional<::zuno::testing::SqlFile> sql_;
    Store store_;
    std::map<std::string, std::int64_t> ids_;
    std::shared_ptr<StatementCount> statements_ = std::make_shared<StatementCount>();
};

}  // namespace zuno::store::testing
