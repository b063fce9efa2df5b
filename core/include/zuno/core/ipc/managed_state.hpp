#pragma once
// The application's managed state: one shared object per type, registered once and looked up
// by commands and emitters. Lookups share a read lock; nothing is allocated for them.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <unordered_map>

namespace zuno::core::ipc {

class ManagedStates {
  public:
    // Registers `value` as the state of type T; false (and nothing changes) when one is held.
    template <class T>
    bool manage(std::shared_ptr<T> value) {
        std::unique_lock lock(mutex_);
        return states_.emplace(std::type_index(typeid(T)), std::move(value)).second;
    }

    // The state of type T, or null when none is managed.
    template <class T>
    std::shared_ptr<T> find() const {
        std::shared_lock lock(mutex_);
        auto it = states_.find(std::type_index(typeid(T)));
        if (it == states_.end()) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(it->second);
    }

    // The state of type T, made with its default constructor on first use.
    template <class T>
    std::shared_ptr<T> find_or_create() {
        if (auto found = find<T>()) {
            return found;
        }
        std::unique_lock lock(mutex_);
        auto [it, inserted] =
            states_.try_emplace(std::type_index(typeid(T)), std::shared_ptr<void>());
        if (inserted) {
            it->second = std::make_shared<T>();
        }
        return std::static_pointer_cast<T>(it->second);
    }

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace zuno::core::ipc
