/*
 * Gathers the facts for a contact request from the build constants, the settings and the context,
 * and has two drafts made from them. The first follows the request's choice on details, while the
 * second always leaves them out.
 */
#include "zuno/core/contact/contact_drafts.hpp"

#include "zuno/core/ipc/build_target.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/version.hpp"
#include "zuno/domain/error_codes.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::contact {
namespace {

constexpr std::string_view kContactTarget = "zuno_lib::ipc::contact";

// Returns the text found by the lookup rather than the caller's own, so an unknown string never
// reaches the mail.
std::optional<std::string> kept_error_code(const std::optional<std::string>& requested) {
    if (!requested) {
        return std::nullopt;
    }
    if (auto code = domain::find_error_code(*requested)) {
        return std::string(*code);
    }
    domain::log::debug(kContactTarget,
                       "The contact form named an unknown error code; it was left out");
    return std::nullopt;
}

}  // namespace

ContactDrafts build_contact_drafts(const ipc::AppState& state, const ContactRequest& request,
                                   const ContactContext& context) {
    ContactFacts facts;
    facts.code = kept_error_code(request.error_code);
    if (request.kind == ContactKind::Crash) {
        facts.crash = ipc::build_crash_report_text(state, context.home);
    }
    facts.version = std::string(core::kVersion);
    facts.os = std::string(ipc::kBuildOs);
    facts.arch = std::string(ipc::kBuildArch);
    // Without a settings service the language keeps its default value, and the table below is
    // chosen from that.
    if (state.settings) {
        facts.language = state.settings->snapshot()->general.language;
    }
    facts.install = context.install;
    const auto& table = locale::locale_table_for_language(facts.language);
    // Both drafts share the same facts, so they differ only when details were asked for.
    return {
        build_contact_body(request.kind, request.include_details, facts, table, context.address),
        build_contact_body(request.kind, false, facts, table, context.address)};
}

}  // namespace zuno::core::contact
