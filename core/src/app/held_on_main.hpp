#pragma once
// Objects that may be used and released on the main thread only (a web view's script context
// and its message replies), held for calls that are answered from any thread. The answering
// thread carries a number, never the objects: copies of its callback can outlive the answer
// on that thread, and releasing a script object there would corrupt the script engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::app {

template <typename Held>
class HeldOnMain {
  public:
    // On the main thread: keeps `held` under a number of its own.
    std::uint64_t hold(Held held) {
        const auto id = next_++;
        held_.emplace(id, std::move(held));
        return id;
    }

    // On the main thread: hands out what is kept under `id` (nothing once taken or forgotten).
    std::optional<Held> take(std::uint64_t id) {
        auto found = held_.find(id);
        if (found == held_.end())
            return std::nullopt;
        std::optional<Held> taken(std::move(found->second));
        held_.erase(found);
        return taken;
    }

    std::size_t size() const { return held_.size(); }

  private:
    std::uint64_t next_ = 0;
    std::unordered_map<std::uint64_t, Held> held_;
};

// Forgets what `holds` keeps under `id` on the main thread once the last copy of the returned
// ticket is gone, wherever that happens: a call whose answer never comes releases its objects
// too. After an answer the entry is already taken and forgetting it does nothing.
template <typename Held>
std::shared_ptr<void> forget_when_dropped(runtime::MainThread& main,
                                          std::weak_ptr<HeldOnMain<Held>> holds, std::uint64_t id) {
    struct Ticket {
        Ticket(runtime::MainThread* on, std::weak_ptr<HeldOnMain<Held>> kept, std::uint64_t number)
            : main(on), holds(std::move(kept)), id(number) {}
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        runtime::MainThread* main;
        std::weak_ptr<HeldOnMain<Held>> holds;
        std::uint64_t id;
        ~Ticket() {
            auto forget = [holds = std::move(holds), id = id] {
                if (auto kept = holds.lock())
                    kept->take(id);
            };
            if (main->is_main_thread())
                forget();
            else
                main->run_on_main(std::move(forget));
        }
    };
    return std::make_shared<Ticket>(&main, std::move(holds), id);
}

}  // namespace zuno::core::app
