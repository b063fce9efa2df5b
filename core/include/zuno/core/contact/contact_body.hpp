#pragma once
// The texts of a contact draft and its mail link: the subject and body in the interface
// language from the contact sections of the string tables, an optional block of technical
// facts, and the "mailto:" link in which no text of the draft can add or change a field.
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/crash/crash_report_dto.hpp"
#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/domain/contact.hpp"

namespace zuno::core::contact {

using domain::ContactDraft;
using domain::ContactKind;
using domain::ContactRequest;

// The facts of one request.
struct ContactFacts {
    std::string version;                         // the running program's
    std::string os;                              // "linux"
    std::string arch;                            // "x86_64"
    std::string language;                        // the interface language setting, raw
    std::optional<crash::CrashReportDto> crash;  // for kind crash with a kept report only
    std::optional<std::string> code;             // one of the program's own error codes
    update::InstallKind install = update::InstallKind::Other;
};

// One draft to `address`. Crash without a report counts as problem; with `include_details` the
// body ends with the facts block (version, system, install, language, then the crash line or,
// for a problem with a code, the error line).
ContactDraft build_contact_body(ContactKind kind, bool include_details, const ContactFacts& facts,
                                const locale::LocaleTable& table, std::string_view address);

// RFC 3986 percent-encoding of every byte outside the unreserved set (letters, digits, "-",
// ".", "_", "~"), hexadecimal digits in upper case.
std::string percent_encode_mail(std::string_view text);

// "mailto:" + the address + "?subject=" + the encoded subject + "&body=" + the encoded body,
// whose line ends are CR LF.
std::string build_mail_link(const ContactDraft& draft);

}  // namespace zuno::core::contact
