// Events and the main window's page: delivered once the page exists, and reaching nobody —
// without a failure line — before it exists and after it is gone.
#include <gtest/gtest.h>

#include "app/window/page_delivery.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::app {
namespace {

namespace events = ipc::events;

struct RecordingPage : PageSink {
    std::vector<std::pair<std::string, std::string>> events;
    void emit(std::string_view event, std::string payload_json) override {
        events.emplace_back(event, std::move(payload_json));
    }
    void send_frame(std::uint32_t, std::vector<std::uint8_t>) override {}
};

TEST(PageDelivery, NoPageIsNotAFailedEmission) {
    zuno::testing::ScopedRecordingSink log;  // every level, DEBUG included
    auto delivery = std::make_shared<PageDelivery>();
    ipc::AppHandle app{std::make_shared<ipc::ManagedStates>(), delivery};
    events::EventRegistrationTable table;
    events::register_app_events(table);
    events::mount_event_registry(app, table);

    events::emit_library_changed(app);  // before the window exists
    auto page = std::make_shared<RecordingPage>();
    delivery->attach(page);
    events::emit_collections_changed(app, events::CollectionScope::Labels);
    delivery->attach(nullptr);
    events::emit_appearance_changed(app);  // after it is gone

    EXPECT_EQ(page->events, (std::vector<std::pair<std::string, std::string>>{
                                {"collections:changed", R"({"scope":"labels"})"}}));
    EXPECT_FALSE(log->has_message("Could not emit event"));
}

}  // namespace
}  // namespace zuno::core::app
