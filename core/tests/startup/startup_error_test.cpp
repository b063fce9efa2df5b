/*
 * Checks the text shown when start-up fails: the one-line summary of an error, the dialog built
 * from it in English and Brazilian Portuguese, and the choice between those two tables. Errors are
 * built from a kind and a linked chain of causes, and dialog bodies are split at blank lines so
 * that each paragraph can be compared by position. The language tests cover two separate stages:
 * picking a language tag from environment variables, then mapping a tag to a table.
 */
#include <gtest/gtest.h>

#include <map>

#include "zuno/core/app/startup_error.hpp"

namespace zuno::core::app {
namespace {

using domain::ErrorCause;

// Builds from the last text to the first, since a cause takes its source when it is made. For
// {"a", "b"} it makes b without a source, then a pointing at b, and returns a. An empty list gives
// null.
std::shared_ptr<const ErrorCause> chain(std::vector<std::string> texts) {
    std::shared_ptr<const ErrorCause> next;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        next = std::make_shared<const ErrorCause>(*it, next);
    }
    return next;
}

// Splits at each "\n\n" and keeps single line breaks inside a part. For "a\n\nb" the break is
// found at 1, "a" is stored, the search resumes at 3 and "b" is the rest. A body without a break
// gives one part, and a trailing break gives a last empty part.
std::vector<std::string> paragraphs(const std::string& body) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        std::size_t found = body.find("\n\n", at);
        out.push_back(body.substr(at, found == std::string::npos ? std::string::npos : found - at));
        if (found == std::string::npos) {
            return out;
        }
        at = found + 2;
    }
}

struct KindRow {
    StartupErrorKind kind;
    const char* english;
    const char* portuguese;
    const char* phrase;
};

// The first paragraph of each kind, in both languages, and the summary's opening phrase.
const KindRow kKindRows[] = {
    {StartupErrorKind::Dirs,
     "Zuno could not create or open its data folders. Check that your user profile is writable "
     "and that the disk is not full.",
     "O Zuno não conseguiu criar ou abrir as suas pastas de dados. Verifique se o seu perfil de "
     "usuário permite gravação e se o disco não está cheio.",
     "could not prepare the application folders"},
    {StartupErrorKind::Logging,
     "Zuno could not start its log file. Check that the logs folder is writable.",
     "O Zuno não conseguiu iniciar o arquivo de logs. Verifique se a pasta de logs permite "
     "gravação.",
     "could not start logging"},
    {StartupErrorKind::Database,
     "Zuno could not open its library database. Your music files are untouched. Check that the "
     "data folder is writable and that the disk is not full.",
     "O Zuno não conseguiu abrir o banco de dados da biblioteca. Seus arquivos de música não foram "
     "alterados. Verifique se a pasta de dados permite gravação e se o disco não está cheio.",
     "could not open the library database"},
    {StartupErrorKind::Settings,
     "Zuno could not read its settings from the library database. Your music files are untouched. "
     "Check that the data folder is readable and that the disk is not full.",
     "O Zuno não conseguiu ler as configurações no banco de dados da biblioteca. Seus arquivos de "
     "música não foram alterados. Verifique se a pasta de dados permite leitura e se o disco não "
     "está cheio.",
     "could not load the settings"},
    {StartupErrorKind::EmbeddedTheme,
     "Zuno's built-in theme is damaged. Reinstalling Zuno should fix this.",
     "O tema interno do Zuno está danificado. Reinstalar o Zuno deve resolver o problema.",
     "the embedded default theme is invalid"},
    {StartupErrorKind::Window,
     "Zuno could not prepare its main window. Reinstalling Zuno should fix this.",
     "O Zuno não conseguiu preparar a janela principal. Reinstalar o Zuno deve resolver o "
     "problema.",
     "the main window is missing"},
    {StartupErrorKind::Runtime,
     "Zuno could not start its user interface. On Linux, make sure the WebKitGTK runtime is "
     "installed.",
     "O Zuno não conseguiu iniciar a interface. No Linux, verifique se o WebKitGTK está "
     "instalado.",
     "could not build the application"},
};

// The body must hold four paragraphs in a fixed order: the explanation for the kind, the technical
// summary, the logs folder and the contact line. Changing that order breaks the checks by index
// here and in the test without a logs folder.
TEST(FatalDialogText, EveryKindInBothLanguages) {
    const std::filesystem::path logs = "/home/u/.local/state/zuno/logs";
    for (const KindRow& row : kKindRows) {
        SCOPED_TRACE(std::string(startup_error_kind_name(row.kind)));
        // The window error is made by its own factory and carries no cause, so its summary is the
        // bare phrase. The other kinds get one cause, which adds ": the cause".
        StartupError error = row.kind == StartupErrorKind::Window
                                 ? StartupError::window()
                                 : StartupError(row.kind, chain({"the cause"}));
        const std::string summary = row.kind == StartupErrorKind::Window
                                        ? std::string(row.phrase)
                                        : std::string(row.phrase) + ": the cause";
        EXPECT_EQ(fatal_error_summary(error), summary);

        auto en = fatal_dialog_text(error, logs, locale::english_table());
        EXPECT_EQ(en.title, "Zuno could not start");
        auto en_parts = paragraphs(en.body);
        // Stops the test on a wrong count, because the lines below index up to 3 and would read
        // past the end.
        ASSERT_EQ(en_parts.size(), 4u);
        EXPECT_EQ(en_parts[0], row.english);
        EXPECT_EQ(en_parts[1], "Technical detail: " + summary);
        // The path follows a single line break, which keeps label and path in one paragraph for
        // the split.
        EXPECT_EQ(en_parts[2], "Details were written to the logs in:\n" + logs.string());
        // Here the address may stand anywhere in the paragraph. The Portuguese check below is
        // stricter and fixes the words that lead up to it.
        EXPECT_NE(en_parts[3].find(std::string(contact_address())), std::string::npos);

        auto pt = fatal_dialog_text(error, logs, locale::portuguese_brazil_table());
        EXPECT_EQ(pt.title, "O Zuno não conseguiu iniciar");
        auto pt_parts = paragraphs(pt.body);
        ASSERT_EQ(pt_parts.size(), 4u);
        EXPECT_EQ(pt_parts[0], row.portuguese);
        // The summary stays in English inside the translated paragraph.
        EXPECT_EQ(pt_parts[1], "Detalhe técnico: " + summary);
        EXPECT_EQ(pt_parts[2], "Os detalhes foram gravados nos logs em:\n" + logs.string());
        EXPECT_TRUE(pt_parts[3].starts_with("Para relatar isto, escreva para " +
                                            std::string(contact_address())));
    }
}

// Without a folder the third paragraph changes its text but is not dropped, so index 2 still finds
// it in both languages.
TEST(FatalDialogText, WithoutLogsFolderSaysItCouldNotBeDetermined) {
    StartupError error(StartupErrorKind::Dirs, chain({"Could not create directory: /x/"}));
    EXPECT_EQ(paragraphs(fatal_dialog_text(error, std::nullopt, locale::english_table()).body)[2],
              "The logs folder could not be determined.");
    EXPECT_EQ(
        paragraphs(
            fatal_dialog_text(error, std::nullopt, locale::portuguese_brazil_table()).body)[2],
        "Não foi possível determinar a pasta de logs.");
}

TEST(FatalErrorSummary, JoinsTheWholeSourceChain) {
    // A cause with two sources gives four texts.
    StartupError error(StartupErrorKind::Database,
                       chain({"open failed", "file is not a database", "code 26"}));
    // The kind's phrase comes first, then the three chained texts from outermost to innermost, all
    // joined by ": ".
    EXPECT_EQ(fatal_error_summary(error),
              "could not open the library database: open failed: file is not a database: code 26");
    // An AppError cause contributes its message, then its own sources.
    domain::AppError app("LOGGER_SETUP_ERROR", domain::Severity::Critical,
                         "Could not setup logger");
    // The error is moved in and the result assigned back, so app is whole again before it is used
    // below.
    app = attach_error_source(std::move(app), "disk full");
    // The error's code, LOGGER_SETUP_ERROR, does not appear in the summary; its message and the
    // attached source do.
    EXPECT_EQ(fatal_error_summary(StartupError(StartupErrorKind::Logging, app)),
              "could not start logging: Could not setup logger: disk full");
}

TEST(FatalDialogLanguage, SystemLanguageChoosesTheTable) {
    struct Row {
        // Optional, so that a missing language and an empty tag are separate cases. Both must end
        // in English.
        std::optional<std::string> language;
        const char* title;
        const char* why;
    };
    // The rows cover tags with an encoding suffix, with an underscore or a hyphen, and with no
    // region. In each of them the language part before the separator decides, so pt_PT and PT-br
    // both give the Brazilian table.
    const Row rows[] = {
        {"pt_BR.UTF-8", "O Zuno não conseguiu iniciar", "Brazilian locale"},
        {"pt_PT.UTF-8", "O Zuno não conseguiu iniciar",
         "Portuguese of Portugal counts as Portuguese"},
        {"pt", "O Zuno não conseguiu iniciar", "plain Portuguese"},
        {"PT-br", "O Zuno não conseguiu iniciar", "case of the language part does not matter"},
        {"fr_FR.UTF-8", "Zuno could not start", "another language gives English"},
        {std::nullopt, "Zuno could not start", "no system language gives English"},
        {"", "Zuno could not start", "an empty tag gives English"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Views the string stored in the row, which lives for the whole loop, so nothing dangles.
        // It stays unset when the row has no language.
        std::optional<std::string_view> language;
        if (row.language) {
            language = *row.language;
        }
        // The title is enough to tell the two tables apart, so the simplest error and no logs
        // folder will do.
        auto text = fatal_dialog_text(StartupError::window(), std::nullopt,
                                      fatal_dialog_locale_table(language));
        EXPECT_EQ(text.title, row.title);
    }
}

TEST(FatalDialogLanguage, PreferredLanguageFromTheEnvironment) {
    struct Row {
        // Each row brings its own variables, so the result does not depend on the environment of
        // the machine that runs the test.
        std::map<std::string, std::string> env;
        std::optional<std::string> expected;
        const char* why;
    };
    // LANGUAGE is a list and is cut at the colon, so "pt_BR:en" gives "pt_BR". Values from LC_ALL
    // and LANG come back whole, with the encoding suffix, which is why the table choice has to
    // accept both forms.
    const Row rows[] = {
        {{{"LANGUAGE", "pt_BR:en"}, {"LANG", "en_US.UTF-8"}},
         "pt_BR",
         "LANGUAGE comes first, its first entry"},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "pt_BR.UTF-8"}}, "fr_FR.UTF-8", "LC_ALL before LANG"},
        {{{"LANG", "C.UTF-8"}}, std::nullopt, "the C locale names no language"},
        {{{"LANGUAGE", ""}, {"LANG", "pt_BR.UTF-8"}},
         "pt_BR.UTF-8",
         "an empty variable is skipped"},
        {{}, std::nullopt, "nothing set"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Tells an unset name from an empty value: a name not in the map gives nullopt, while
        // LANGUAGE set to "" comes back as an empty string. The row with the empty variable needs
        // that difference to show that the search goes on to LANG.
        EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
            auto it = row.env.find(std::string(name));
            if (it == row.env.end()) {
                return std::nullopt;
            }
            return it->second;
        };
        EXPECT_EQ(preferred_ui_language(env), row.expected);
    }
}

}  // namespace
}  // namespace zuno::core::app
