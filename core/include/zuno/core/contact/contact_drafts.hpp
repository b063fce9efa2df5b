#pragma once
// The two drafts of one contact request: the full one (details as asked) and the plain one
// (never with details), built from the running program's facts.
#include <string>

#include "zuno/core/contact/contact_body.hpp"
#include "zuno/core/crash/crash_report_text.hpp"
#include "zuno/core/ipc/app_state.hpp"

namespace zuno::core::contact {

// What a draft says about the program beside the application state.
struct ContactContext {
    std::string address;  // the maker's contact address, a setting of the build
    update::InstallKind install = update::InstallKind::Other;
    ipc::HomeFolderSources home;  // for the crash report's redaction
};

struct ContactDrafts {
    ContactDraft full;
    ContactDraft plain;
};

// An error code outside the program's table (compared exactly) is left out with a DEBUG line
// that does not name it. Kind crash reads the kept crash report, dismissed or not; this waits
// on the store for the library roots. Blocking.
ContactDrafts build_contact_drafts(const ipc::AppState& state, const ContactRequest& request,
                                   const ContactContext& context);

}  // namespace zuno::core::contact
