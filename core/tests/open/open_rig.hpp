#pragma once
// The open pipeline over the real parts: a library.db with its roots and syncer (the hosted
// roots rig), the registry of opened files, the play queue and the preparation context of
// playback, the test engine link, the scripted dialogs, and the pipeline with a home folder of
// the rig's own. Tags are read by a counting stand-in unless a test asks for the real reader.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "library/hosted_roots_rig.hpp"
#include "zuno/core/app/open/open_pipeline.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace zuno::core::app::open::testing {

namespace stdfs = std::filesystem;

inline void write_song(const stdfs::path& path, std::string_view bytes = "x") {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class OpenRig {
  public:
    explicit OpenRig(std::string language = "en") : hosted(std::move(language)) {
        auto& state = *hosted.state;
        state.external_files = std::make_shared<external::ExternalFileRegistry>();
        state.queue = std::make_shared<queue::PlayQueue>(queue::ChaChaRng::Seed{3});
        state.playback = std::make_shared<playback::PlaybackContext>(
            catalog::make_catalog_store(hosted.roots.store()), &hosted.host.runtime());
        state.playback->queue.fill(state.queue);
        state.playback->opened_files.fill(state.external_files);
        state.engine = engine.handle;
        pipeline = std::make_shared<OpenPipeline>();
        pipeline->runtime = &hosted.host.runtime();
        pipeline->home_folder = [home = home()] { return home; };
        pipeline->read_media = [this](const stdfs::path& path, std::span<const std::string>,
                                      const mediascan::lyrics::SidecarIndex*) {
            reads.fetch_add(1);
            mediascan::ScannedMedia media;
            media.path = path;
            media.title = path.filename().string();
            media.artist = "Artist";
            media.album = "Album";
            media.duration_ms = 1000;
            media.extras.codec = "mp3";
            return mediascan::MediaResult(std::move(media));
        };
        hosted.host.app().states().manage(pipeline);
    }
    ~OpenRig() {
        // Tasks of a request still waiting hold the pipeline; they end with the runtime.
        hosted.host.runtime().shutdown(std::chrono::seconds(10));
    }

    // A folder of the rig's disk, made with its parents.
    stdfs::path folder(const stdfs::path& relative) const { return hosted.roots.folder(relative); }
    stdfs::path home() const { return hosted.roots.disk() / "home"; }
    const ipc::AppHandle& app() const { return hosted.host.app(); }

    // Waits until no request runs; false when one is still running after the guard.
    bool settled() {
        return zuno::testing::eventually([&] { return !pipeline->open_in_progress.load(); });
    }
    // Drops the paths and waits for the request to end.
    void drop(std::vector<stdfs::path> paths) {
        handle_dropped_paths(app(), std::move(paths));
        ASSERT_TRUE(settled());
    }

    // The track ids of the queue, in order.
    std::vector<std::int64_t> queued() {
        auto& queue = *hosted.state->queue;
        std::lock_guard lock(queue.mutex);
        std::vector<std::int64_t> ids;
        for (const auto& entry : queue.model.entries) {
            ids.push_back(entry.track_id);
        }
        return ids;
    }
    // The play source of the queue's first entry; none for an empty queue.
    std::optional<domain::PlaySource> source() {
        auto& queue = *hosted.state->queue;
        std::lock_guard lock(queue.mutex);
        if (queue.model.entries.empty()) {
            return std::nullopt;
        }
        return *queue.model.entries.front().source;
    }
    // How many Load commands the engine was sent since the last call.
    std::size_t loads() {
        std::size_t n = 0;
        for (const auto& command : engine.take()) {
            n += zuno::testing::engine_command_name(command) == "Load" ? 1 : 0;
        }
        return n;
    }
    std::vector<dialogs::MessageDialogRequest> messages() const {
        return hosted.dialogs->message_requests();
    }

    library::testing::HostedRootsRig hosted;
    zuno::testing::TestEngineLink engine;
    std::shared_ptr<OpenPipeline> pipeline;
    std::atomic<int> reads{0};
};

// The messages of the log lines of the open pipeline's target, in order.
inline std::vector<std::string> open_log_lines(const zuno::testing::RecordingSink& sink) {
    std::vector<std::string> lines;
    for (const auto& record : sink.records()) {
        if (record.target == kOpenTarget) {
            lines.push_back(record.message);
        }
    }
    return lines;
}

}  // namespace zuno::core::app::open::testing
