/*
 * Formats an error as "[code] message", followed by ": cause: deeper cause" when a source is
 * attached.
 */
#include "zuno/domain/app_error_text.hpp"

namespace zuno::domain {

std::string app_error_text(const AppError& error) {
    std::string text = "[";
    text += error.code();
    text += "] ";
    text += error.message();
    if (error.source()) {
        text += ": ";
        text += error.source_chain_text();
    }
    return text;
}

}  // namespace zuno::domain
