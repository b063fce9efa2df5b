// The contact draft's subject and body in both languages, the details block, and the mail link.
#include <gtest/gtest.h>

#include "zuno/core/contact/contact_body.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::contact {
namespace {

// Passed in with each call and expected back unchanged in the draft's address.
constexpr std::string_view kAddress = "contact@zuno.example";

// The values here and the lines in kEnglishDetails belong together: the Deb install kind, for one,
// becomes ".deb package" there. Without a code argument the facts hold no error code, which makes
// a problem's subject fall back to the version.
ContactFacts facts_for(std::string language, std::optional<std::string> code = std::nullopt) {
    ContactFacts facts;
    facts.version = "0.1.6";
    facts.os = "linux";
    facts.arch = "x86_64";
    facts.language = std::move(language);
    facts.code = std::move(code);
    facts.install = update::InstallKind::Deb;
    return facts;
}

// Only the version varies. Time, thread and location are fixed because the expected crash line
// spells all three out.
crash::CrashReportDto crash_of(std::string version) {
    crash::CrashReportDto crash;
    crash.version = std::move(version);
    crash.timestamp = "2026-12-16T09:00:00Z";
    crash.thread = "zuno-decode";
    crash.location = "core/src/engine.cpp:42:7";
    return crash;
}

// The details for facts_for("en"), ending without a line feed so that the expected bodies can add
// an error or crash line after it.
const std::string kEnglishDetails =
    "Added by Zuno (nothing personal):\nVersion: 0.1.6\nSystem: linux x86_64\n"
    "Installed from: .deb package\nLanguage: en";

TEST(ContactBody, SubjectsBodiesAndDetailsByKind) {
    struct Row {
        const char* reason;
        ContactKind kind;
        ContactFacts facts;
        std::string subject;
        std::string body;
    };
    // The crash comes from 0.1.5 while the running version is 0.1.6, so the subject shows which of
    // the two was used. The second copy also carries an error code, to show that a kept crash
    // takes its place.
    auto with_crash = facts_for("en");
    with_crash.crash = crash_of("0.1.5");
    auto crash_and_code = with_crash;
    crash_and_code.code = "TRACK_NOT_FOUND";
    // Where the code goes depends on the kind. A problem puts it in the subject instead of the
    // version and adds a last line; feedback and security leave it out of both. A crash needs its
    // report: without one the draft is the same as for a problem, code included.
    const std::vector<Row> rows{
        {"feedback carries the version", ContactKind::Feedback, facts_for("en"),
         "Feedback on Zuno 0.1.6",
         "Write your idea, request or comment here:\n\n" + kEnglishDetails},
        {"feedback never carries a code", ContactKind::Feedback, facts_for("en", "TRACK_NOT_FOUND"),
         "Feedback on Zuno 0.1.6",
         "Write your idea, request or comment here:\n\n" + kEnglishDetails},
        {"a problem without a code names the version", ContactKind::Problem, facts_for("en"),
         "Problem with Zuno 0.1.6",
         "What went wrong?\n\n\nWhat were you doing just before?\n\n\nDoes it happen again if "
         "you do the same thing?\n\n" +
             kEnglishDetails},
        {"a problem with a code names it and adds the error line", ContactKind::Problem,
         facts_for("en", "TRACK_NOT_FOUND"), "Problem with Zuno: TRACK_NOT_FOUND",
         "What went wrong?\n\n\nWhat were you doing just before?\n\n\nDoes it happen again if "
         "you do the same thing?\n\n" +
             kEnglishDetails + "\nError code: TRACK_NOT_FOUND"},
        {"security names no version and no code", ContactKind::Security,
         facts_for("en", "TRACK_NOT_FOUND"), "Security problem in Zuno",
         "Please keep this private until a fix is out.\n\nWhat you found and where:\n\n\nWhat an "
         "attacker needs (a crafted file, a theme, access to the computer…):\n\n\nWhat they "
         "gain:\n\n\nSteps to reproduce it:\n\n" +
             kEnglishDetails},
        {"a crash names the version that crashed and the crash line instead of the code",
         ContactKind::Crash, crash_and_code, "Zuno 0.1.5 closed unexpectedly",
         "Zuno closed unexpectedly.\n\nWhat were you doing just before?\n\n\nIf you copied the "
         "crash report, read it and paste it here:\n\n" +
             kEnglishDetails +
             "\nCrash: Zuno 0.1.5 at 2026-12-16T09:00:00Z, thread zuno-decode, in "
             "core/src/engine.cpp:42:7"},
        {"a crash without a kept report is a problem", ContactKind::Crash,
         facts_for("en", "TRACK_NOT_FOUND"), "Problem with Zuno: TRACK_NOT_FOUND",
         "What went wrong?\n\n\nWhat were you doing just before?\n\n\nDoes it happen again if "
         "you do the same thing?\n\n" +
             kEnglishDetails + "\nError code: TRACK_NOT_FOUND"},
    };
    for (const auto& row : rows) {
        const auto draft =
            build_contact_body(row.kind, true, row.facts, locale::english_table(), kAddress);
        EXPECT_EQ(draft.address, kAddress) << row.reason;
        EXPECT_EQ(draft.subject, row.subject) << row.reason;
        EXPECT_EQ(draft.body, row.body) << row.reason;
    }
}

// With details, an empty line separates the text from the block. When they are left out those line
// feeds go too, and the body stops at the colon.
TEST(ContactBody, WithoutDetailsTheBodyEndsAtItsText) {
    const auto draft = build_contact_body(ContactKind::Feedback, false, facts_for("en"),
                                          locale::english_table(), kAddress);
    EXPECT_EQ(draft.body, "Write your idea, request or comment here:");
}

TEST(ContactBody, PortugueseTextsAndTheRawLanguage) {
    // Install kind Other gives the longer, translated wording, and the language line shows "pt-BR"
    // as given and not a translated name.
    auto facts = facts_for("pt-BR", "TRACK_NOT_FOUND");
    facts.install = update::InstallKind::Other;
    const auto draft = build_contact_body(ContactKind::Problem, true, facts,
                                          locale::locale_table_for_language("pt-BR"), kAddress);
    EXPECT_EQ(draft.subject, "Problema no Zuno: TRACK_NOT_FOUND");
    EXPECT_EQ(draft.body,
              "O que deu errado?\n\n\nO que você estava fazendo logo antes?\n\n\nAcontece de "
              "novo se você fizer a mesma coisa?\n\nAdicionado pelo Zuno (nada pessoal):\n"
              "Versão: 0.1.6\nSistema: linux x86_64\nInstalado por: outro (não um instalador)\n"
              "Idioma: pt-BR\nCódigo do erro: TRACK_NOT_FOUND");

    // Any other value, a near miss included, gets English texts; the line shows it as it is.
    const auto other = build_contact_body(ContactKind::Feedback, true, facts_for("pt-br"),
                                          locale::locale_table_for_language("pt-br"), kAddress);
    // "pt-br" differs from "pt-BR" only in case, and that is enough to miss the Portuguese table:
    // the match is exact.
    EXPECT_EQ(other.subject, "Feedback on Zuno 0.1.6");
    EXPECT_NE(other.body.find("\nLanguage: pt-br"), std::string::npos) << other.body;
}

TEST(ContactBody, FactsAreShortOneLineForms) {
    // The zero-width space U+200B is dropped and the line feed becomes a space, giving "en xx",
    // five characters. With 95 of the 200 letters that makes 100, so the cut is counted after the
    // cleaning.
    auto facts = facts_for("en\u200B\nxx" + zuno::testing::repeated_text("a", 200));
    // The line feed turns into a space and U+202E, the right-to-left override, disappears, so the
    // subject stays on one line and reads in order: "0.1.6 evil".
    facts.version = "0.1.6\n\u202Eevil";
    const auto draft =
        build_contact_body(ContactKind::Feedback, true, facts, locale::english_table(), kAddress);
    EXPECT_EQ(draft.subject, "Feedback on Zuno 0.1.6 evil") << "line feeds become spaces";
    const auto at = draft.body.find("Language: ");
    ASSERT_NE(at, std::string::npos);
    // Taking everything from the label to the end works because these facts have neither code nor
    // crash, so the language is the last line of the body.
    EXPECT_EQ(draft.body.substr(at), "Language: en xx" + zuno::testing::repeated_text("a", 95))
        << "invisible characters dropped, the first 100 characters kept";
}

// Each byte outside letters, digits and "-._~" becomes '%' and two upper-case hex digits, so the
// text cannot end its field or start another one in the link.
TEST(MailLink, EncodesEveryByteOutsideTheUnreservedSet) {
    struct Row {
        const char* reason;
        std::string text;
        std::string encoded;
    };
    // The encoding works on bytes, not characters: "ã" is the two bytes C3 A3 and becomes %C3%A3.
    // A plus sign has to be written as %2B and a space as %20, since a mail link gives '+' no
    // meaning as a space.
    const std::vector<Row> rows{
        {"the unreserved set stays", "AZaz09-._~", "AZaz09-._~"},
        {"field separators cannot pass", "a&b?c#d=e%f", "a%26b%3Fc%23d%3De%25f"},
        {"a space is %20, never +", "a b+c", "a%20b%2Bc"},
        {"non-ASCII as its UTF-8 bytes", "Versão ü", "Vers%C3%A3o%20%C3%BC"},
        {"line ends", "a\r\nb", "a%0D%0Ab"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(percent_encode_mail(row.text), row.encoded) << row.reason;
    }
}

TEST(MailLink, TheAddressSubjectAndBodyWithCrLfLineEnds) {
    // The subject is full of characters that separate parts of a link, and the body mixes line
    // ends. A lone line feed becomes %0D%0A, the existing CR LF stays one pair and is not doubled,
    // and the final line feed is kept. The address goes in with its '@' unencoded.
    const ContactDraft draft{"contact@zuno.example", "Problem with Zuno: X&Y=1?#",
                             "one\ntwo\r\nthree\n"};
    EXPECT_EQ(build_mail_link(draft),
              "mailto:contact@zuno.example?subject=Problem%20with%20Zuno%3A%20X%26Y%3D1%3F%23"
              "&body=one%0D%0Atwo%0D%0Athree%0D%0A");
}

}  // namespace
}  // namespace zuno::core::contact
