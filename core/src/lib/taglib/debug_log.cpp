/*
 * Passes TagLib's debug messages to our log, through a listener that is registered with TagLib
 * once per process.
 */
#include "lib/taglib/debug_log.hpp"

#include <taglib/tdebuglistener.h>

#include "zuno/domain/log.hpp"

namespace zuno::core::taglib {
namespace {

class LogListener final : public TagLib::DebugListener {
  public:
    void printMessage(const TagLib::String& message) override {
        std::string text = message.to8Bit(true);
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        domain::log::debug("zuno_lib::mediascan::taglib", text);
    }
};

}  // namespace

void install_debug_log() {
    static LogListener listener;  // TagLib holds a pointer to it for the whole process
    // The initialiser of a static local runs once even when several threads arrive together, so
    // later calls do nothing.
    static const bool installed = [] {
        TagLib::setDebugListener(&listener);
        return true;
    }();
    (void)installed;
}

}  // namespace zuno::core::taglib
