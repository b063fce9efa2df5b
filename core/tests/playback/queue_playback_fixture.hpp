#pragma once
// A real library.db with one root folder, tracks whose files exist (or were deleted), the play
// queue with a fixed shuffle seed, the preparation context, a headless host that records the
// events, and the test engine link: what the queue steps and the feed need, with every engine
// command readable by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace zuno::core::playback::testing {

class QueuePlaybackFixture : public ::testing::Test {
  protected:
    QueuePlaybackFixture() {
        auto opened = store::open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        builder_.emplace(*sql_);
        std::filesystem::create_directories(music());
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, " +
                   zuno::testing::sql_quote(music().string()) + ", 1)");
        queue_ = std::make_shared<queue::PlayQueue>(queue::ChaChaRng::Seed{7});
        context_ = std::make_shared<PlaybackContext>(catalog::make_catalog_store(store_),
                                                     &host_.runtime());
        context_->queue.fill(queue_);
    }
    ~QueuePlaybackFixture() override {
        // Detached feed runs hold the context; let them end before the pools close.
        host_.runtime().shutdown(std::chrono::seconds(5));
        context_.reset();
        builder_.reset();
        sql_.reset();
        store::close_store_pools(store_);
    }

    std::filesystem::path music() const { return folder_.path() / "music"; }

    // A track of the root with a file of its own (a few bytes, or `write` to make a real one);
    // `playable` false leaves the file out, as after a deletion the sync has not seen.
    std::int64_t add_track(bool playable = true, const std::string& album = "",
                           const std::string& artist = "",
                           const std::function<void(const std::filesystem::path&)>& write = {}) {
        zuno::testing::TrackSpec spec("t", artist, album);
        const auto id = builder_->add(spec);
        const auto file = music() / ("track" + std::to_string(id) + ".flac");
        sql_->exec("UPDATE tracks SET path = " + zuno::testing::sql_quote(file.string()) +
                   " WHERE id = " + std::to_string(id));
        if (playable) {
            if (write) {
                write(file);
            } else {
                std::ofstream(file, std::ios::binary) << "fLaC";
            }
        }
        return id;
    }
    std::vector<std::int64_t> add_tracks(std::size_t n) {
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < n; ++i) {
            ids.push_back(add_track());
        }
        return ids;
    }

    // A queue of these tracks with `current` (none for -1); shuffle, repeat and flags by `edit`.
    void set_queue(const std::vector<std::int64_t>& tracks, int current,
                   const std::function<void(queue::QueueModel&)>& edit = {}) {
        auto source = std::make_shared<const domain::PlaySource>();
        const std::lock_guard lock(queue_->mutex);
        auto& model = queue_->model;
        model.entries = queue::make_queue_entries(tracks, source, false);
        model.current = current < 0 ? std::nullopt : std::optional<std::size_t>(current);
        model.paused_start.reset();
        if (edit) {
            edit(model);
        }
    }
    template <class F>
    auto with_model(F read) {
        const std::lock_guard lock(queue_->mutex);
        return read(queue_->model);
    }
    std::optional<std::size_t> current() {
        return with_model([](const queue::QueueModel& m) { return m.current; });
    }
    std::uint64_t revision() {
        return with_model([](const queue::QueueModel& m) { return m.revision; });
    }

    // The engine's published state: playing `track` at `position_ms` with the two join flags.
    void engine_plays(std::optional<std::int64_t> track, std::uint64_t position_ms = 0,
                      bool gapless = false, bool crossfade = false) {
        zuno::audio::EngineState state;
        state.track_id = track;
        state.position_ms = position_ms;
        state.gapless = gapless;
        state.crossfade = crossfade;
        state.status = track ? domain::PlaybackStatus::Playing : domain::PlaybackStatus::Stopped;
        engine_.publish(state);
    }

    // The `queue:changed` events since the last call.
    std::vector<nlohmann::json> queue_events() {
        std::vector<nlohmann::json> out;
        for (const auto& event : host_.events()) {
            if (event.name == "queue:changed") {
                out.push_back(nlohmann::json::parse(event.json));
            }
        }
        host_.clear_events();
        return out;
    }

    PlaybackLinks links() const { return PlaybackLinks{engine_.handle, queue_, context_}; }
    const ipc::AppHandle& app() const { return host_.app(); }

    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
    ipc::HeadlessHost host_;
    zuno::testing::TestEngineLink engine_;
    std::shared_ptr<queue::PlayQueue> queue_;
    std::shared_ptr<PlaybackContext> context_;
};

}  // namespace zuno::core::playback::testing
