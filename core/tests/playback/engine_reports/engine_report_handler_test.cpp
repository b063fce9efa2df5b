// The engine's reports reach the page as the four audio events, with their wire payloads.
#include <gtest/gtest.h>

#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"

namespace zuno::core::playback {
namespace {

namespace events = zuno::audio::engine_events;

TEST(EngineReportHandler, EachReportBecomesItsAudioEvent) {
    ipc::HeadlessHost host;
    // The links are left empty: turning a report into its event needs the app alone.
    EngineReportHandler handler(host.app(), {});

    zuno::audio::EngineState playing;
    playing.status = domain::PlaybackStatus::Playing;
    playing.track_id = 42;
    playing.position_ms = 1500;
    playing.at_monotonic_ms = 900;
    playing.duration_ms = 180000;
    playing.volume = 0.5;
    playing.gapless = true;
    playing.output_device = "Speakers";
    // The path is set so that the track start row shows it stays out of the payload.
    zuno::audio::TrackSpec spec;
    spec.track_id = 42;
    spec.path = "/music/a.flac";

    // One report and the events it must cause, in order; an empty list means that nothing may be
    // sent.
    struct Row {
        const char* why;
        zuno::audio::EngineEvent report;
        std::vector<ipc::RecordedEvent> emitted;
    };
    // The state above holds no playlist fields, so index 0 and count 1 come from the handler. In
    // the device rows the last number becomes the default flag: 0 gives false, 1 gives true.
    const Row rows[] = {
        {"state change: every key, playlist fields derived",
         events::StateChanged{playing},
         {{"audio:state-changed",
           R"({"status":"playing","currentTrackId":42,"positionMs":1500,"atMonotonicMs":900,)"
           R"("durationMs":180000,"volume":0.5,"gaplessEnabled":true,"playlistIndex":0,)"
           R"("playlistCount":1,"outputDevice":"Speakers","outputLost":false})"}}},
        {"track start carries the track id only",
         events::TrackStarted{spec},
         {{"audio:track-started", R"({"trackId":42})"}}},
        {"a failure of one track",
         events::Error{42, "AUDIO_DECODE_FAILED"},
         {{"audio:error", R"({"trackId":42,"code":"AUDIO_DECODE_FAILED"})"}}},
        {"a failure of no track has a null id",
         events::Error{std::nullopt, "AUDIO_STREAM_FAILED"},
         {{"audio:error", R"({"trackId":null,"code":"AUDIO_STREAM_FAILED"})"}}},
        {"devices in the engine's order",
         events::DevicesChanged{{{"B", {}, 0}, {"A", {}, 1}}},
         {{"audio:devices-changed",
           R"([{"name":"B","isDefault":false},{"name":"A","isDefault":true}])"}}},
        {"no devices is an empty list",
         events::DevicesChanged{},
         {{"audio:devices-changed", "[]"}}},
        {"a track's end emits nothing here", events::TrackEnded{spec, 1000, 900, {}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Cleared for each row, so an event left from the one before can't be counted again.
        host.clear_events();
        handler.handle_engine_event(row.report);
        const auto emitted = host.events();
        // Stops here on a mismatch, since the loop indexes both lists. It is also the whole check
        // for the row that emits nothing.
        ASSERT_EQ(emitted.size(), row.emitted.size());
        for (std::size_t i = 0; i < emitted.size(); ++i) {
            EXPECT_EQ(emitted[i].name, row.emitted[i].name);
            // Compared as text, so the order of the keys and the spacing count as well as the
            // values.
            EXPECT_EQ(emitted[i].json, row.emitted[i].json);
        }
    }
}

}  // namespace
}  // namespace zuno::core::playback
