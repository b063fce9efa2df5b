#pragma once
// The queue commands called as the page calls them: the queue playback fixture with the
// commands registered and the application state holding its queue, context and test engine.
// `call` answers the reply together with the `queue:changed` events recorded before it and those
// that came after it.
#include <memory>
#include <string>
#include <vector>

#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"

namespace zuno::core::playback::testing {

struct CommandRun {
    ipc::InvokeOutcome outcome;
    std::vector<nlohmann::json> before_reply;  // queue:changed payloads
    std::vector<nlohmann::json> after_reply;

    bool ok() const { return outcome.resolved(); }
    nlohmann::json value() const { return outcome.value(); }
    // The wire error's code, or the framework's refusal text.
    std::string code() const {
        if (outcome.resolved() || !outcome.answered) {
            return "";
        }
        const auto error = outcome.value();
        return error.is_object() ? error.value("code", "") : error.get<std::string>();
    }
    std::string message() const {
        const auto error = outcome.value();
        return error.is_object() ? error.value("message", "") : error.get<std::string>();
    }
};

class QueueCommandsFixture : public QueuePlaybackFixture {
  protected:
    QueueCommandsFixture() {
        ipc::register_queue_commands(host_.router());
        auto state = std::make_shared<ipc::AppState>();
        state->queue = queue_;
        state->playback = context_;
        state->engine = engine_.handle;
        host_.app().states().manage(state);
    }

    CommandRun call(std::string_view command, nlohmann::json args = nlohmann::json::object()) {
        host_.clear_events();
        auto result = std::make_shared<CommandRun>();
        host_.router().invoke(
            ipc::InvokeRequest{std::string(command),
                               std::move(args),
                               {},
                               [this, result](ipc::ReplyKind kind, std::string json) {
                                   result->outcome.answered = true;
                                   result->outcome.kind = kind;
                                   result->outcome.json = std::move(json);
                                   result->before_reply = queue_events();
                               }});
        host_.main_thread().run_until([&] { return result->outcome.answered; },
                                      std::chrono::seconds(20));
        result->after_reply = queue_events();
        return *result;
    }

    // The entry ids of the queue, in order.
    std::vector<domain::EntryId> entry_ids() {
        return with_model([](const queue::QueueModel& m) {
            std::vector<domain::EntryId> ids;
            for (const auto& e : m.entries) {
                ids.push_back(e.entry_id);
            }
            return ids;
        });
    }
    std::vector<std::int64_t> tracks() {
        return with_model([](const queue::QueueModel& m) {
            std::vector<std::int64_t> ids;
            for (const auto& e : m.entries) {
                ids.push_back(e.track_id);
            }
            return ids;
        });
    }
    std::vector<bool> flags() {
        return with_model([](const queue::QueueModel& m) {
            std::vector<bool> out;
            for (const auto& e : m.entries) {
                out.push_back(e.next_up);
            }
            return out;
        });
    }
    std::string entry_text(std::size_t index) { return entry_ids().at(index).to_string(); }

    // The engine commands sent since the last call, without the feed's `SetNext`, which its
    // detached runs send at their own time.
    std::vector<std::string> sent_commands() {
        std::vector<std::string> names;
        for (auto& name : zuno::testing::engine_command_names(engine_.take())) {
            if (name != "SetNext") {
                names.push_back(std::move(name));
            }
        }
        return names;
    }
};

}  // namespace zuno::core::playback::testing
