// contact_draft and contact_open_mail.
#include <memory>
#include <utility>

#include "ipc/store_command.hpp"
#include "zuno/core/commands/diagnostics/contact_commands.hpp"
#include "zuno/core/contact/mail_open_guard.hpp"
#include "zuno/core/ipc/declarations/reports.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

// The full draft's link is used up to this length; past it the draft without details.
constexpr std::size_t kMailLinkBytes = 2000;

// One instance serves both commands. The guard remembers earlier calls, so it has to outlive each
// single request.
struct ContactCommands {
    ContactCommandServices services;
    contact::MailOpenGuard guard;
};

CommandResult contact_draft(CommandCall& call, const ContactCommands& commands) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto request = call.arg(cmd::contact_draft::request);
    if (!request) {
        return std::unexpected(std::move(request.error()));
    }
    // Replies with the full draft whatever its length; the limit on the link matters only when the
    // mail is opened.
    const auto drafts = contact::build_contact_drafts(**state, *request, commands.services.context);
    return json_value(domain::wire::to_json(drafts.full));
}

CommandResult contact_open_mail(CommandCall& call, ContactCommands& commands) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto request = call.arg(cmd::contact_open_mail::request);
    if (!request) {
        return std::unexpected(std::move(request.error()));
    }
    // Asked only after the request was read, so an unreadable request does not count as an
    // attempt. A repeat gets the same null as a success.
    if (!commands.guard.admit(commands.services.now())) {
        return json_null();  // a repeat: the draft of the call before is on its way
    }
    const auto drafts = contact::build_contact_drafts(**state, *request, commands.services.context);
    auto link = contact::build_mail_link(drafts.full);
    // Measures the finished link, not the draft's text: 2000 bytes still go out in full, 2001
    // switch to the plain draft.
    if (link.size() > kMailLinkBytes) {
        link = contact::build_mail_link(drafts.plain);
    }
    // A missing open_link handler is turned into an ordinary error, so it takes the same failure
    // path as a handler that fails.
    auto opened = commands.services.open_link ? commands.services.open_link(link)
                                              : std::expected<void, std::string>(std::unexpected(
                                                    std::string("no handler for mail links")));
    if (!opened) {
        return std::unexpected(domain::attach_error_source(
            domain::AppError("CONTACT_MAIL_OPEN_FAILED", domain::Severity::Warning,
                             "Could not open the mail draft"),
            std::move(opened.error())));
    }
    return json_null();
}

}  // namespace

void register_contact_commands(IpcRouter& router, ContactCommandServices services) {
    // Both lambdas hold a copy of this pointer, which keeps the services and the guard alive as
    // long as either handler exists. Through it, contact_open_mail can change the guard although
    // the lambda is not mutable.
    auto commands = std::make_shared<ContactCommands>();
    commands->services = std::move(services);
    register_store_command(router, "contact_draft", [commands](CommandCall& call) {
        return contact_draft(call, *commands);
    });
    register_store_command(router, "contact_open_mail", [commands](CommandCall& call) {
        return contact_open_mail(call, *commands);
    });
}

}  // namespace zuno::core::ipc
