/*
 * Builds the text of a contact mail from a kind, a set of facts and a locale table, then turns a
 * finished draft into a mailto link. build_contact_body settles which kind really applies, and the
 * helpers for subject, body and details all work from that settled kind. Free-form facts such as
 * versions, the system name and crash fields pass through short_form on their way into the text.
 * Encoding is left to build_mail_link, so a draft itself holds plain readable text.
 */
#include "zuno/core/contact/contact_body.hpp"

#include "zuno/domain/strip_invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::contact {
namespace {

// Counted in code points, not bytes, so a multi-byte character is not cut in half.
constexpr std::size_t kShortFormChars = 100;

// One line, invisible characters gone, the first 100 characters.
std::string short_form(std::string_view text) {
    // Stripping comes before cutting, so invisible characters do not use up the 100. The copy is
    // made in the same expression, while the stripped temporary still exists.
    return std::string(
        domain::text::first_code_points(domain::strip_invisible_chars(text), kShortFormChars));
}

// Other leaves the switch and shares the final return, which also covers a value outside the
// listed ones. With no default label, a compiler can warn when a new kind is added but not
// handled.
std::string_view install_text_key(update::InstallKind kind) {
    switch (kind) {
        case update::InstallKind::Windows:
            return "contact.install.windows";
        case update::InstallKind::Deb:
            return "contact.install.deb";
        case update::InstallKind::Nix:
            return "contact.install.nix";
        case update::InstallKind::Other:
            break;
    }
    return "contact.install.other";
}

std::string_view body_key(ContactKind kind) {
    switch (kind) {
        case ContactKind::Problem:
            return "contact.problem.body";
        case ContactKind::Crash:
            return "contact.crash.body";
        case ContactKind::Security:
            return "contact.security.body";
        case ContactKind::Feedback:
            break;
    }
    return "contact.feedback.body";
}

// For a Crash, facts.crash must be set, since it is dereferenced without a test;
// build_contact_body ensures this by changing the kind first.
std::string subject_of(ContactKind kind, const ContactFacts& facts,
                       const locale::LocaleTable& table, std::string_view ver) {
    switch (kind) {
        case ContactKind::Problem:
            if (facts.code) {
                return locale::locale_format(table, "contact.problem.subject_code",
                                             {{"code", *facts.code}});
            }
            return locale::locale_format(table, "contact.problem.subject", {{"version", ver}});
        case ContactKind::Crash:
            // This is the version recorded with the crash, not ver: the crash may come from
            // another version than the one now running.
            return locale::locale_format(table, "contact.crash.subject",
                                         {{"version", short_form(facts.crash->version)}});
        case ContactKind::Security:
            return std::string(locale::locale_text_or_english(table, "contact.security.subject"));
        case ContactKind::Feedback:
            break;
    }
    return locale::locale_format(table, "contact.feedback.subject", {{"version", ver}});
}

// Each entry ends in a line feed, including the last, which the caller trims off. As in
// subject_of, a Crash needs facts.crash to be set.
std::string details_block(ContactKind kind, const ContactFacts& facts,
                          const locale::LocaleTable& table, std::string_view ver) {
    std::string block;
    const auto line = [&block](std::string text) {
        block += text;
        block += '\n';
    };
    line(std::string(locale::locale_text_or_english(table, "contact.details.heading")));
    line(locale::locale_format(table, "contact.details.version", {{"version", ver}}));
    const std::string system = short_form(facts.os) + " " + facts.arch;
    line(locale::locale_format(table, "contact.details.system", {{"system", system}}));
    const std::string install(
        locale::locale_text_or_english(table, install_text_key(facts.install)));
    line(locale::locale_format(table, "contact.details.install", {{"install", install}}));
    line(locale::locale_format(table, "contact.details.language",
                               {{"language", short_form(facts.language)}}));
    if (kind == ContactKind::Crash) {
        const auto& crash = *facts.crash;
        const std::string version = short_form(crash.version);
        const std::string time = short_form(crash.timestamp);
        const std::string thread = short_form(crash.thread);
        const std::string location = short_form(crash.location);
        line(locale::locale_format(
            table, "contact.details.crash",
            {{"version", version}, {"time", time}, {"thread", thread}, {"location", location}}));
    } else if (kind == ContactKind::Problem && facts.code) {
        // A crash request without a crash report arrives here as Problem, so its error code, if
        // there is one, is still listed.
        line(locale::locale_format(table, "contact.details.error", {{"code", *facts.code}}));
    }
    return block;
}

}  // namespace

ContactDraft build_contact_body(ContactKind kind, bool include_details, const ContactFacts& facts,
                                const locale::LocaleTable& table, std::string_view address) {
    const std::string ver = short_form(facts.version);
    // A Crash without crash facts is written as a Problem. All later steps must use effective
    // rather than kind, or they would read the empty optional.
    const ContactKind effective =
        kind == ContactKind::Crash && !facts.crash ? ContactKind::Problem : kind;
    const std::string subject = subject_of(effective, facts, table, ver);
    std::string body(domain::text::trim_white_space_end(
        locale::locale_text_or_english(table, body_key(effective))));
    if (include_details) {
        const std::string block = details_block(effective, facts, table, ver);
        // The body was trimmed at its end, so these two line feeds leave exactly one blank line
        // before the details, however the translated text ends.
        body += "\n\n";
        body += domain::text::trim_white_space_end(block);
    }
    return ContactDraft{std::string(address), domain::strip_invisible_chars(subject),
                        std::move(body)};
}

// Works byte by byte on UTF-8: a space becomes %20, and é, stored as C3 A9, becomes %C3%A9.
std::string percent_encode_mail(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three output bytes per input byte is the worst case, so the string never has to grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Plain char may be signed; without this cast a byte such as C3 could be negative and the
        // shift below would give an index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // The high four bits come first: a line feed, 0A, gives 0 and then A, so %0A.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// Brings line ends to CR LF before encoding, so "a\r\nb\nc" gets one pair at each break. A
// carriage return with no line feed after it is copied unchanged.
std::string build_mail_link(const ContactDraft& draft) {
    std::string body;
    // The extra 16 bytes leave room for some added carriage returns; with more line breaks the
    // string simply grows.
    body.reserve(draft.body.size() + 16);
    for (std::size_t i = 0; i < draft.body.size(); ++i) {
        const char c = draft.body[i];
        if (c == '\r' && i + 1 < draft.body.size() && draft.body[i + 1] == '\n') {
            continue;  // its line feed follows and becomes the pair
        }
        if (c == '\n') {
            body += "\r\n";
        } else {
            body += c;
        }
    }
    // Encoding the two fields keeps an & or # in the user's language text from ending a field
    // early.
    return "mailto:" + draft.address + "?subject=" + percent_encode_mail(draft.subject) +
           "&body=" + percent_encode_mail(body);
}

}  // namespace zuno::core::contact
