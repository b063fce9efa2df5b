#pragma once
// The order in which settings are applied to the running program. Every settings write that
// passes the write lock takes the next number there, under the lock; its apply run waits until
// every lower number has passed its turn on, so the newest stored settings always apply last,
// however the threads are scheduled after the lock is released.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zuno::core {

class SettingsApplyOrder;

// One call's place in the order. Passes the turn on when destroyed, whether the call applied,
// failed in an applier or never waited, so no later run is ever blocked by it.
class SettingsApplyTurn {
  public:
    SettingsApplyTurn() = default;  // no place: waits for nothing, passes nothing on
    SettingsApplyTurn(SettingsApplyTurn&& other) noexcept;
    SettingsApplyTurn& operator=(SettingsApplyTurn&& other) noexcept;
    SettingsApplyTurn(const SettingsApplyTurn&) = delete;
    SettingsApplyTurn& operator=(const SettingsApplyTurn&) = delete;
    ~SettingsApplyTurn();

    // Blocks until every lower number has passed its turn on.
    void wait() const;
    // Passes the turn on now (the destructor does it otherwise); idempotent.
    void pass_on();

    std::uint64_t number() const { return number_; }

  private:
    friend class SettingsApplyOrder;
    struct Queue;
    SettingsApplyTurn(std::shared_ptr<Queue> queue, std::uint64_t number)
        : queue_(std::move(queue)), number_(number) {}

    std::shared_ptr<Queue> queue_;
    std::uint64_t number_ = 0;
};

class SettingsApplyOrder {
  public:
    SettingsApplyOrder();
    // The next number. Called while the settings write lock is held, so that numbers follow
    // the order in which the settings were stored.
    SettingsApplyTurn take();

    // Turns blocked in `wait` now, for tests that must know a run waits for its turn.
    std::size_t waiting() const;

  private:
    std::shared_ptr<SettingsApplyTurn::Queue> queue_;
};

}  // namespace zuno::core
