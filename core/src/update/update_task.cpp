#include <filesystem>
#include <system_error>

#include "zuno/core/update/update_service.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::update {
namespace {

// The downloads of an earlier run. remove_all never follows a link: a link inside the folder,
// or the folder itself being one, is removed and what it points to is left alone.
void remove_old_downloads(const UpdateService& service) {
    auto failed = [](std::string error) {
        domain::log::debug(kUpdateTarget, "Old update downloads could not be removed",
                           {{"error", std::move(error)}});
    };
    const auto* folders = service.folders();
    if (folders == nullptr || !folders->local.is_absolute()) {
        failed("the local folder is not an absolute path");
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(folders->local / "updates", ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        failed(ec.message());
    }
}

bool phase_blocks_checks(UpdatePhase phase) {
    return phase == UpdatePhase::Downloading || phase == UpdatePhase::Ready ||
           phase == UpdatePhase::Installing;
}

// None yet in this run, a day after the last one started, or an hour after it when it failed.
bool check_is_due(const UpdateService& service) {
    if (!update_checks_on(service)) {
        return false;
    }
    const auto now = service.clock().now();
    return service.with_state([&](const UpdateState& state) {
        if (phase_blocks_checks(state.phase)) {
            return false;
        }
        if (!state.last_check) {
            return true;
        }
        using Span = runtime::Clock::TimePoint::duration;
        const Span elapsed = now - *state.last_check;
        if (elapsed < Span::zero()) {
            return false;  // the interval cannot be measured
        }
        return elapsed >= (state.retry_soon ? Span(kRetryAfterFailure) : Span(kCheckInterval));
    });
}

}  // namespace

void update_task(UpdateService& service) {
    remove_old_downloads(service);
    // The first minute passes whole: wakes in it (the one of the build among them) only end
    // a wait early, and the evaluation after it reads the inputs they announced.
    const auto first = service.clock().now() + kFirstEvaluationDelay;
    while (!service.stopping() && service.clock().now() < first) {
        service.wake().wait(first);
    }
    while (!service.stopping()) {
        service.count_evaluation();
        if (check_is_due(service)) {
            (void)check_for_update(service, false);  // recorded and reported already
        }
        if (service.stopping()) {
            break;
        }
        service.wake().wait(service.clock().now() + kEvaluationInterval);
    }
}

void spawn_update_task(runtime::AsyncRuntime& runtime, std::shared_ptr<UpdateService> service) {
    runtime.blocking().post([service = std::move(service)] { update_task(*service); });
}

void stop_update_service(UpdateService& service) {
    service.request_stop();
    service.wake().notify_one();
}

}  // namespace zuno::core::update
