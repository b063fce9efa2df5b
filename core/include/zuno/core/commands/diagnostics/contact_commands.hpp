#pragma once
// The contact form's commands: `contact_draft` (the draft the form shows) and
// `contact_open_mail` (the draft handed to the mail program as a "mailto:" link).
#include <chrono>
#include <expected>
#include <functional>
#include <string>

#include "zuno/core/contact/contact_drafts.hpp"
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

struct ContactCommandServices {
    contact::ContactContext context;
    // Hands a link to the desktop's handler for its scheme; an error text on failure.
    std::function<std::expected<void, std::string>(const std::string& uri)> open_link;
    // The monotonic clock of the repeat guard.
    std::function<std::chrono::steady_clock::time_point()> now = [] {
        return std::chrono::steady_clock::now();
    };
};

void register_contact_commands(IpcRouter& router, ContactCommandServices services);

}  // namespace zuno::core::ipc
