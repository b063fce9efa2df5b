/*
 * Passes queued media requests to a runner on spawned tasks, with one drain running them at a time
 * so that they keep their order. The queue's wake-up spawns a drain unless one is already marked
 * as running; the drain empties the queue and looks again before it ends.
 */
#include "zuno/core/integration/media_controls/media_controls_listener.hpp"

#include <atomic>
#include <memory>
#include <mutex>

#include "zuno/core/integration/media_controls/dispatch_media_request.hpp"

namespace zuno::core::integration::media_controls {
namespace {

// Keeps itself alive (`self`) until the queue is closed and empty; the queue's wake-up holds
// it weakly.
struct MediaListener : std::enable_shared_from_this<MediaListener> {
    MediaListener(MediaRequestReceiver receiver_, RequestRunner run_, TaskSpawner spawn_)
        : receiver(std::move(receiver_)), run(std::move(run_)), spawn(std::move(spawn_)) {}

    MediaRequestReceiver receiver;
    RequestRunner run;
    TaskSpawner spawn;
    std::atomic<bool> draining{false};
    std::mutex self_mutex;
    std::shared_ptr<MediaListener> self;

    void wake() {
        if (draining.exchange(true)) {
            return;  // the running drain takes the request
        }
        // The task holds a strong reference, so the listener survives the drain even after `self`
        // is reset.
        auto keep = shared_from_this();
        if (!spawn([keep] { keep->drain(); })) {
            // If the flag stayed set after a refused task, later wake-ups would return early and
            // nothing would be drained again.
            draining.store(false);
        }
    }

    void drain() {
        for (;;) {
            while (auto request = receiver.try_take()) {
                run(*request);
            }
            // Lowered before the queue is looked at again: a request offered from here on can
            // start its own drain, and an earlier one is found by the check below.
            draining.store(false);
            if (receiver.finished()) {
                const std::lock_guard lock(self_mutex);
                // Ends the listener's hold on itself; it goes away when the last task lets go of
                // it.
                self.reset();
                return;
            }
            // A request queued between the last take and the flag's release started no drain.
            if (receiver.waiting() == 0 || draining.exchange(true)) {
                return;
            }
        }
    }
};

}  // namespace

void start_media_request_listener(MediaRequestReceiver receiver, RequestRunner run,
                                  TaskSpawner spawn) {
    auto listener =
        std::make_shared<MediaListener>(std::move(receiver), std::move(run), std::move(spawn));
    {
        const std::lock_guard lock(listener->self_mutex);
        listener->self = listener;
    }
    // A strong capture would close a circle: the listener owns the receiver, the receiver shares
    // the channel, and the channel stores this function.
    std::weak_ptr<MediaListener> weak = listener;
    listener->receiver.on_ready([weak] {
        if (auto alive = weak.lock()) {
            alive->wake();
        }
    });
    // Requests queued before the listener started.
    listener->wake();
}

void start_media_controls_listener(MediaRequestReceiver receiver, ipc::AppHandle app,
                                   TaskSpawner spawn) {
    start_media_request_listener(
        std::move(receiver),
        [app = std::move(app)](MediaRequest request) { dispatch_media_request(request, app); },
        std::move(spawn));
}

}  // namespace zuno::core::integration::media_controls
