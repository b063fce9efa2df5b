#pragma once
// The sink behind the logging facade: filters on the raising thread, formats the JSON line
// there, offers it to the queue without waiting, and prints the console copy.
#include <cstdio>
#include <memory>

#include "logger/filter_slot.hpp"
#include "logger/line_queue.hpp"
#include "logger/timestamp.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::logger {

class PipelineSink : public domain::log::Sink {
  public:
    PipelineSink(std::shared_ptr<FilterSlot> filter, std::shared_ptr<LineQueue> queue, Clock clock,
                 std::FILE* console, bool color)
        : filter_(std::move(filter))
        , queue_(std::move(queue))
        , clock_(std::move(clock))
        , console_(console)
        , color_(color) {}

    bool enabled(domain::log::Level level, std::string_view target) const override;
    void write(domain::log::Record record) override;

  private:
    std::shared_ptr<FilterSlot> filter_;
    std::shared_ptr<LineQueue> queue_;
    Clock clock_;
    std::FILE* console_;
    bool color_;
};

}  // namespace zuno::core::logger
