/*
 * Keeps log records in memory so that a test can check them afterwards. Writing and reading take
 * the same mutex, so records may arrive from other threads while the test looks, and a scoped
 * owner swaps the sink in and out.
 */
#pragma once
// A log sink for tests: records every line it is given, optionally above a level only.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "zuno/domain/log.hpp"

namespace zuno::testing {

class RecordingSink : public domain::log::Sink {
  public:
    explicit RecordingSink(domain::log::Level max = domain::log::Level::Trace) : max_(max) {}
    bool enabled(domain::log::Level level, std::string_view) const override {
        return level <= max_;
    }
    // Does not look at max_: the limit acts only through enabled, so a record handed over without
    // asking first is kept whatever its level.
    void write(domain::log::Record record) override {
        std::lock_guard lock(mutex_);
        records_.push_back(std::move(record));
    }
    // A copy taken under the lock, so the caller can walk it while more records come in.
    std::vector<domain::log::Record> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    bool has_message(std::string_view message) const {
        std::lock_guard lock(mutex_);
        return std::any_of(records_.begin(), records_.end(),
                           [&](const auto& r) { return r.message == message; });
    }

  private:
    domain::log::Level max_;
    mutable std::mutex mutex_;
    std::vector<domain::log::Record> records_;
};

// Installs a RecordingSink for the lifetime of the object and restores the previous sink.
class ScopedRecordingSink {
  public:
    explicit ScopedRecordingSink(domain::log::Level max = domain::log::Level::Trace)
        : sink_(std::make_shared<RecordingSink>(max))
        , previous_(domain::log::install_sink(sink_)) {}
    ~ScopedRecordingSink() { domain::log::install_sink(previous_); }
    ScopedRecordingSink(const ScopedRecordingSink&) = delete;
    ScopedRecordingSink& operator=(const ScopedRecordingSink&) = delete;
    RecordingSink& operator*() const { return *sink_; }
    RecordingSink* operator->() const { return sink_.get(); }

  private:
    // Must stay declared before previous_, whose initializer passes this pointer to install_sink.
    std::shared_ptr<RecordingSink> sink_;
    std::shared_ptr<domain::log::Sink> previous_;
};

}  // namespace zuno::testing
