/*
 * Checks the English and Brazilian Portuguese text tables and the functions that choose, search
 * and fill them. Fixed wording is held in one array and compared with both tables, while two long
 * consent texts are checked by their fixed parts. The other tests follow a text on its way to the
 * user: a language code selects a table, a key is looked up there, then in English, then returned
 * as it is, and placeholders are replaced pair by pair. Small tables built from TOML text inside
 * the tests show the cases that the complete tables cannot. The shared tables are only read, so
 * the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "zuno/core/locale/locale.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::locale {
namespace {

// One row of expected wording. The pointers refer to string literals, which live as long as the
// program, so rows need no ownership. A nullptr switches off the comparison for that language
// only; the row for dialogs.import_playlist uses this for Portuguese, and its English text is
// still compared.
struct FixedText {
    const char* key;
    const char* english;     // nullptr: not fixed
    const char* portuguese;  // nullptr: not fixed (our own translation)
};

// Every text that the program's other surfaces rely on word for word.
const FixedText kFixedTexts[] = {
    {"bootstrap.contact",
     "To report this, write to {address}: say what you were doing and copy this message into the "
     "e-mail. Do not attach files from the logs folder without reading them first: they can name "
     "your music files.",
     "Para relatar isto, escreva para {address}: diga o que você estava fazendo e copie esta "
     "mensagem no e-mail. Não anexe arquivos da pasta de logs sem lê-los antes: eles podem citar "
     "os seus arquivos de música."},
    {"bootstrap.detail", "Technical detail: {detail}", "Detalhe técnico: {detail}"},
    {"bootstrap.errors.database",
     "Zuno could not open its library database. Your music files are untouched. Check that the "
     "data folder is writable and that the disk is not full.",
     "O Zuno não conseguiu abrir o banco de dados da biblioteca. Seus arquivos de música não foram "
     "alterados. Verifique se a pasta de dados permite gravação e se o disco não está cheio."},
    {"bootstrap.errors.dirs",
     "Zuno could not create or open its data folders. Check that your user profile is writable and "
     "that the disk is not full.",
     "O Zuno não conseguiu criar ou abrir as suas pastas de dados. Verifique se o seu perfil de "
     "usuário permite gravação e se o disco não está cheio."},
    {"bootstrap.errors.embedded_theme",
     "Zuno's built-in theme is damaged. Reinstalling Zuno should fix this.",
     "O tema interno do Zuno está danificado. Reinstalar o Zuno deve resolver o problema."},
    {"bootstrap.errors.logging",
     "Zuno could not start its log file. Check that the logs folder is writable.",
     "O Zuno não conseguiu iniciar o arquivo de logs. Verifique se a pasta de logs permite "
     "gravação."},
    {"bootstrap.errors.runtime",
     "Zuno could not start its user interface. On Linux, make sure the WebKitGTK runtime is "
     "installed.",
     "O Zuno não conseguiu iniciar a interface. No Linux, verifique se o WebKitGTK está "
     "instalado."},
    {"bootstrap.errors.settings",
     "Zuno could not read its settings from the library database. Your music files are untouched. "
     "Check that the data folder is readable and that the disk is not full.",
     "O Zuno não conseguiu ler as configurações no banco de dados da biblioteca. Seus arquivos de "
     "música não foram alterados. Verifique se a pasta de dados permite leitura e se o disco não "
     "está cheio."},
    {"bootstrap.errors.window",
     "Zuno could not prepare its main window. Reinstalling Zuno should fix this.",
     "O Zuno não conseguiu preparar a janela principal. Reinstalar o Zuno deve resolver o "
     "problema."},
    {"bootstrap.logs", "Details were written to the logs in:\n{logs}",
     "Os detalhes foram gravados nos logs em:\n{logs}"},
    {"bootstrap.logs_unknown", "The logs folder could not be determined.",
     "Não foi possível determinar a pasta de logs."},
    {"bootstrap.title", "Zuno could not start", "O Zuno não conseguiu iniciar"},
    {"contact.crash.body",
     "Zuno closed unexpectedly.\n\nWhat were you doing just before?\n\n\nIf you copied the crash "
     "report, read it and paste it here:\n",
     "O Zuno fechou inesperadamente.\n\nO que você estava fazendo logo antes?\n\n\nSe você copiou "
     "o relatório da falha, leia-o e cole-o aqui:\n"},
    {"contact.crash.subject", "Zuno {version} closed unexpectedly",
     "O Zuno {version} fechou inesperadamente"},
    {"contact.details.crash", "Crash: Zuno {version} at {time}, thread {thread}, in {location}",
     "Falha: Zuno {version} em {time}, thread {thread}, em {location}"},
    {"contact.details.error", "Error code: {code}", "Código do erro: {code}"},
    {"contact.details.heading",
     "Added by Zuno (nothing personal):", "Adicionado pelo Zuno (nada pessoal):"},
    {"contact.details.install", "Installed from: {install}", "Instalado por: {install}"},
    {"contact.details.language", "Language: {language}", "Idioma: {language}"},
    {"contact.details.system", "System: {system}", "Sistema: {system}"},
    {"contact.details.version", "Version: {version}", "Versão: {version}"},
    {"contact.feedback.body", "Write your idea, request or comment here:\n\n\n",
     "Escreva aqui a sua ideia, pedido ou comentário:\n\n\n"},
    {"contact.feedback.subject", "Feedback on Zuno {version}", "Comentário sobre o Zuno {version}"},
    {"contact.install.deb", ".deb package", "Pacote .deb"},
    {"contact.install.nix", "Nix", "Nix"},
    {"contact.install.other", "other (not an installer)", "outro (não um instalador)"},
    {"contact.install.windows", "Windows installer", "Instalador do Windows"},
    {"contact.problem.body",
     "What went wrong?\n\n\nWhat were you doing just before?\n\n\nDoes it happen again if you do "
     "the same thing?\n",
     "O que deu errado?\n\n\nO que você estava fazendo logo antes?\n\n\nAcontece de novo se você "
     "fizer a mesma coisa?\n"},
    {"contact.problem.subject", "Problem with Zuno {version}", "Problema no Zuno {version}"},
    {"contact.problem.subject_code", "Problem with Zuno: {code}", "Problema no Zuno: {code}"},
    {"contact.security.body",
     "Please keep this private until a fix is out.\n\nWhat you found and where:\n\n\nWhat an "
     "attacker needs (a crafted file, a theme, access to the computer…):\n\n\nWhat they "
     "gain:\n\n\nSteps to reproduce it:\n",
     "Por favor, mantenha isto em sigilo até a correção sair.\n\nO que você encontrou e "
     "onde:\n\n\nDo que um atacante precisa (um arquivo preparado, um tema, acesso ao "
     "computador…):\n\n\nO que ele consegue:\n\n\nPassos para reproduzir:\n"},
    {"contact.security.subject", "Security problem in Zuno", "Problema de segurança no Zuno"},
    {"diagnostics.notice",
     "Read this file before you send it. Zuno has hidden your folders, file names, searches and "
     "web addresses, but you decide what to share.",
     "Leia este arquivo antes de enviá-lo. O Zuno ocultou as suas pastas, nomes de arquivos, "
     "buscas e endereços da web, mas é você quem decide o que compartilhar."},
    {"dialogs.add_folder_body",
     "Add this folder to your library and scan it for music?\n\n{folder}",
     "Adicionar esta pasta à sua biblioteca e procurar músicas nela?\n\n{folder}"},
    {"dialogs.add_folder_ok", "Add folder", "Adicionar pasta"},
    {"dialogs.add_folder_title", "Add a folder to your library",
     "Adicionar uma pasta à biblioteca"},
    {"dialogs.add_music_folder", "Add a music folder", "Adicionar uma pasta de músicas"},
    {"dialogs.cover_file", "Choose a cover image", "Escolher uma imagem de capa"},
    {"dialogs.drop_folder_add", "Add to library", "Adicionar à biblioteca"},
    {"dialogs.drop_folder_body",
     "Add this folder to your library, or just play it this once?\n\n{folder}",
     "Adicionar esta pasta à sua biblioteca ou apenas tocá-la desta vez?\n\n{folder}"},
    {"dialogs.drop_folder_cancel", "Cancel", "Cancelar"},
    {"dialogs.drop_folder_play", "Play once", "Tocar uma vez"},
    {"dialogs.drop_folder_title", "Open a folder", "Abrir uma pasta"},
    {"dialogs.export_backup", "Save data backup", "Salvar backup dos dados"},
    {"dialogs.export_diagnostics", "Save the diagnostics file", "Salvar o arquivo de diagnóstico"},
    {"dialogs.export_ledger", "Export library ledger", "Exportar registro da biblioteca"},
    {"dialogs.export_lyrics", "Save lyrics", "Salvar letra"},
    {"dialogs.export_playlist", "Save playlist", "Salvar playlist"},
    {"dialogs.export_theme", "Save theme", "Salvar tema"},
    {"dialogs.image_filter", "Images (*.png;*.jpg;*.jpeg;*.webp)",
     "Imagens (*.png;*.jpg;*.jpeg;*.webp)"},
    {"dialogs.import_backup", "Choose a data backup", "Escolher um backup dos dados"},
    {"dialogs.import_lyrics", "Choose a lyrics file", "Escolher um arquivo de letra"},
    {"dialogs.import_playlist", "Choose a playlist file", nullptr},
    {"dialogs.import_theme", "Choose a theme file", "Escolher um arquivo de tema"},
    {"dialogs.online_background_body",
     "Zuno will go through your whole library slowly, one song, album or artist at a time, and ask "
     "the services you turned on in Settings → Online about each one. Over days this sends the "
     "artist and title (and album and length) of many of your songs, so those services can see a "
     "large part of what you own. File names and folders are never sent. It waits while music "
     "plays unless you change that, and you can pause or turn it off at any time.",
     "O Zuno vai percorrer toda a sua biblioteca devagar, uma música, um álbum ou um artista por "
     "vez, e consultar sobre cada um os serviços que você ligou em Configurações → Online. Ao "
     "longo de dias, isso envia o artista e o título (e o álbum e a duração) de muitas das suas "
     "músicas, então esses serviços podem ver boa parte do que você tem. Nomes de arquivos e "
     "pastas nunca são enviados. Ele espera enquanto a música toca, a menos que você mude isso, e "
     "você pode pausar ou desligar a qualquer momento."},
    {"dialogs.online_background_cancel", "Not now", "Agora não"},
    {"dialogs.online_background_ok", "Allow", "Permitir"},
    {"dialogs.online_background_title", "Look things up in the background?",
     "Buscar em segundo plano?"},
    {"dialogs.online_enable_cancel", "Not now", "Agora não"},
    {"dialogs.online_enable_ok", "Allow", "Permitir"},
    {"dialogs.online_enable_title", "Allow Zuno to use the internet?",
     "Permitir que o Zuno use a internet?"},
    {"dialogs.open_failed_body",
     "Zuno couldn't open {count} of the files you chose: they aren't supported audio files, or "
     "they can't be read.",
     "O Zuno não conseguiu abrir {count} dos arquivos escolhidos: eles não são arquivos de áudio "
     "compatíveis ou não podem ser lidos."},
    {"dialogs.open_failed_title", "Couldn't open the file", "Não foi possível abrir o arquivo"},
    {"dialogs.relink_folder", "Find the missing file", "Encontrar o arquivo ausente"},
    {"dialogs.select_image", "Select an image", "Selecionar uma imagem"},
    {"dialogs.select_library_folder", "Select your music library folder",
     "Selecione a pasta da sua biblioteca de músicas"},
    {"dialogs.text_filter", "Text file", "Arquivo de texto"},
    {"dialogs.theme_filter", "Zuno theme", "Tema do Zuno"},
    {"dialogs.update_enable_cancel", "Not now", "Agora não"},
    {"dialogs.update_enable_ok", "Check for updates", "Procurar atualizações"},
    {"dialogs.update_enable_title", "Check for updates automatically?",
     "Procurar atualizações automaticamente?"},
    {"notifications.unknown_artist", "Unknown artist", "Artista desconhecido"},
    {"notifications.unknown_title", "Unknown title", "Título desconhecido"},
    {"tray.hide", "Hide Zuno", "Ocultar o Zuno"},
    {"tray.like", "Like", "Curtir"},
    {"tray.next", "Next", "Próxima"},
    {"tray.nothing_playing", "Nothing playing", "Nada tocando"},
    {"tray.pause", "Pause", "Pausar"},
    {"tray.play", "Play", "Tocar"},
    {"tray.previous", "Previous", "Anterior"},
    {"tray.quit", "Quit Zuno", "Sair do Zuno"},
    {"tray.show", "Show Zuno", "Mostrar o Zuno"},
    {"tray.tooltip", "Zuno", "Zuno"},
    {"tray.unlike", "Remove like", "Remover curtida"},
};

// Collects the names between braces, without the braces. A set drops order and repeats, so a
// translation may move a placeholder within its sentence and still compare equal. For the English
// contact.details.crash text the result is location, thread, time and version.
std::set<std::string> placeholders_of(std::string_view text) {
    // Static, so the expression is compiled on the first call only. It accepts lower-case letters
    // and underscores: {logs} counts, while {Logs}, {0} and {} are passed over as plain text.
    static const std::regex pattern(R"(\{([a-z_]+)\})");
    std::set<std::string> names;
    // The regex iterators point into this string and need std::string iterators, so the view is
    // copied into a local that outlives the loop.
    std::string s(text);
    // A default-constructed iterator marks the end, so a text without placeholders skips the loop
    // and gives an empty set.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), pattern); it != std::sregex_iterator();
         ++it) {
        // Group 0 would be the whole match with its braces; group 1 is the bare name.
        names.insert((*it)[1].str());
    }
    return names;
}

// A language source with a set answer, so the choice of table can be tested without any
// application state. An empty optional plays the case where no language is known yet, which is
// distinct from a known but empty string.
class FixedLanguage final : public LanguageSource {
  public:
    explicit FixedLanguage(std::optional<std::string> language) : language_(std::move(language)) {}
    std::optional<std::string> current_language() const override { return language_; }

  private:
    std::optional<std::string> language_;
};

TEST(LocaleTables, SameKeysAndPlaceholdersInBothLanguages) {
    const auto& en = english_table();
    const auto& pt = portuguese_brazil_table();
    // The 84 rows of fixed texts and the two consent bodies, dialogs.online_enable_body and
    // dialogs.update_enable_body, make up the 86. A text added to the tables needs this number
    // raised, and leaving it out of those checks would leave its wording unchecked.
    EXPECT_EQ(en.size(), 86u);
    // Fatal, because the loop walks the English keys and dereferences the Portuguese result for
    // each one. With equal key lists, each of those lookups has something to point at.
    ASSERT_EQ(en.keys(), pt.keys());
    for (const auto& key : en.keys()) {
        // A name that differs in one language would never be filled there, because callers pass
        // one set of names whichever table is in use. The user would then see the braces.
        EXPECT_EQ(placeholders_of(*en.find(key)), placeholders_of(*pt.find(key))) << key;
        EXPECT_FALSE(pt.find(key)->empty()) << key;
    }
}

TEST(LocaleTables, FixedTextsAppearExactly) {
    for (const auto& fixed : kFixedTexts) {
        if (fixed.english != nullptr) {
            // The lookup gives an optional, so a key missing from the table compares unequal to
            // the text and is reported as a failure with its key, with no separate check for
            // presence.
            EXPECT_EQ(locale_lookup(english_table(), fixed.key), fixed.english) << fixed.key;
        }
        // The guard is needed as well as meaningful: comparing a string with a null character
        // pointer is undefined behaviour.
        if (fixed.portuguese != nullptr) {
            EXPECT_EQ(locale_lookup(portuguese_brazil_table(), fixed.key), fixed.portuguese)
                << fixed.key;
        }
    }
}

TEST(LocaleTables, PlaceholdersAreTheDocumentedOnes) {
    // Only texts with placeholders are listed. These names are what callers must pass to the
    // formatter, so renaming one here goes together with changing the callers.
    const std::map<std::string, std::set<std::string>> expected = {
        {"bootstrap.detail", {"detail"}},
        {"bootstrap.logs", {"logs"}},
        {"bootstrap.contact", {"address"}},
        {"dialogs.drop_folder_body", {"folder"}},
        {"dialogs.add_folder_body", {"folder"}},
        {"dialogs.open_failed_body", {"count"}},
        {"contact.feedback.subject", {"version"}},
        {"contact.problem.subject", {"version"}},
        {"contact.crash.subject", {"version"}},
        {"contact.details.version", {"version"}},
        {"contact.problem.subject_code", {"code"}},
        {"contact.details.error", {"code"}},
        {"contact.details.system", {"system"}},
        {"contact.details.install", {"install"}},
        {"contact.details.language", {"language"}},
        {"contact.details.crash", {"version", "time", "thread", "location"}},
    };
    for (const auto& key : english_table().keys()) {
        auto it = expected.find(key);
        // A key that is not listed must have no placeholders at all, so a new one in any English
        // text fails here until it is added above. For example, tray.play expects the empty set.
        const std::set<std::string> want =
            it == expected.end() ? std::set<std::string>{} : it->second;
        // English alone is enough here, since the test of both languages already holds the
        // Portuguese names equal to these.
        EXPECT_EQ(placeholders_of(*english_table().find(key)), want) << key;
    }
}

TEST(LocaleTables, ConsentTextsHaveTheirFixedParts) {
    const std::string online(*english_table().find("dialogs.online_enable_body"));
    // The fixed opening runs up to the label of the first bullet and stops there. What follows
    // each label is left open, so that part of the text can change without touching this test.
    EXPECT_TRUE(online.starts_with(
        "Online services are off. If you allow them, Zuno may contact these services, only for "
        "the features you switch on in Settings → Online:\n\n• Lyrics: "));
    // The leading newline makes the label begin a line of its own; the same words in the middle of
    // a sentence would not match.
    EXPECT_NE(online.find("\n• Tag matching: "), std::string::npos);
    EXPECT_NE(online.find("\n• Covers: "), std::string::npos);
    EXPECT_NE(online.find("\n• Artist info: "), std::string::npos);
    // The ending is compared through to the last character, so nothing can be added after the
    // promise about what is sent and how to switch it off.
    EXPECT_TRUE(online.ends_with(
        "\n\nWhat is sent is the artist, title, album and length of a song, and your IP address, "
        "as with any website. File names, folders and the size of your library are never sent. "
        "You can switch this off at any time."));

    // The Portuguese body is held to the same structure: fixed opening, one line per service
    // group, fixed ending. Both languages must make the same promises, so a change to one of them
    // calls for a change to the other.
    const std::string online_pt(*portuguese_brazil_table().find("dialogs.online_enable_body"));
    EXPECT_TRUE(online_pt.starts_with(
        "Os serviços online estão desligados. Se você permitir, o Zuno poderá entrar em contato "
        "com estes serviços, apenas para os recursos que você ligar em Configurações → "
        "Online:\n\n• Letras: "));
    for (const char* line :
         {"\n• Correspondência de tags: ", "\n• Capas: ", "\n• Informações do artista: "}) {
        // The label is printed on failure because the loop shares one check, and the line number
        // alone would not tell which label is missing.
        EXPECT_NE(online_pt.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(online_pt.ends_with(
        "\n\nO que é enviado é o artista, o título, o álbum e a duração de uma música, além do seu "
        "endereço IP, como em qualquer site. Nomes de arquivos, pastas e o tamanho da sua "
        "biblioteca nunca são enviados. Você pode desligar isso a qualquer momento."));

    const std::string update(*english_table().find("dialogs.update_enable_body"));
    // Only this fragment is fixed, with its commas; the words on either side are free.
    EXPECT_NE(update.find(", Zuno's own site,"), std::string::npos);
    EXPECT_NE(update.find("about a minute after it starts, then once a day.\n\n"),
              std::string::npos);
    // This paragraph is matched with the blank lines around it, so it must stand alone. The
    // fragment before ends with a blank line and this one begins with one; separate searches may
    // match the same line break, so the two paragraphs can be direct neighbours.
    EXPECT_NE(update.find("\n\nNothing about you or your music is sent: Zuno asks for one fixed "
                          "file, and the site sees your IP address and Zuno's version, as with "
                          "any website. A new version is only shown to you; nothing is "
                          "downloaded or installed until you choose to.\n\n"),
              std::string::npos);
    // Anchored at the end, unlike the searches above: this must be the last paragraph. It tells
    // the user that agreeing to update checks does not switch on the online services.
    EXPECT_TRUE(
        update.ends_with("\n\nThis is apart from the online services, which stay as they "
                         "are. You can switch it off at any time in Settings → About."));
}

TEST(LocaleChoice, OnlyExactPtBrSelectsPortuguese) {
    // Each row pairs a language with the expected text of tray.play, which differs between the
    // tables (Tocar or Play) and so reveals which one was chosen. The near misses change one thing
    // at a time: region, case, trailing space.
    const struct {
        std::optional<std::string> language;
        const char* play;
        const char* reason;
    } cases[] = {
        {"pt-BR", "Tocar", "exactly pt-BR"},
        {"en", "Play", "English"},
        {"pt", "Play", "Portuguese without the region"},
        {"pt-br", "Play", "lower case is not pt-BR"},
        {"PT-BR", "Play", "upper case is not pt-BR"},
        {"pt-BR ", "Play", "nothing more may follow"},
        {"", "Play", "empty"},
        {std::nullopt, "Play", "application state not registered yet: English"},
    };
    for (const auto& c : cases) {
        // The language source is a temporary that ends with this statement, while the table is
        // used on the next line. The chosen table must therefore not refer to anything inside the
        // source.
        const auto& table = current_locale_table(FixedLanguage(c.language));
        EXPECT_EQ(locale_text_or_english(table, "tray.play"), c.play) << c.reason;
    }
    // The same choice made straight from a language code, without a source object.
    EXPECT_EQ(locale_text_or_english(locale_table_for_language("pt-BR"), "tray.quit"),
              "Sair do Zuno");
    // A language that has no table gets English, not an empty result.
    EXPECT_EQ(locale_text_or_english(locale_table_for_language("fr"), "tray.quit"), "Quit Zuno");
}

TEST(LocaleLookup, FallBackChain) {
    // A table that lacks most keys stands in for a translation missing a text.
    const LocaleTable partial = build_locale_table("[tray]\nplay = \"Tocar\"\n");
    // A plain lookup reports the gap, which lets the fixed-text test notice a missing key that a
    // fallback would hide.
    EXPECT_EQ(locale_lookup(partial, "tray.quit"), std::nullopt) << "lookup never falls back";
    EXPECT_EQ(locale_text_or_english(partial, "tray.quit"), "Quit Zuno") << "English next";
    EXPECT_EQ(locale_text_or_english(partial, "tray.play"), "Tocar") << "own text first";
    // Neither this table nor the English one has the key, so the key comes back as text. The
    // caller always has something to show, and the name of the missing text is visible.
    EXPECT_EQ(locale_text_or_english(partial, "tray.missing"), "tray.missing") << "key itself";
    // Formatting finds its text by the same chain: the partial table lacks this key, so the
    // English text is used. An empty list of pairs changes nothing.
    EXPECT_EQ(locale_format(partial, "dialogs.online_enable_title", {}),
              "Allow Zuno to use the internet?");
    // With the key absent everywhere, the pairs have nothing to fill and the key is returned
    // unchanged.
    EXPECT_EQ(locale_format(english_table(), "no.such.key", {{"x", "y"}}), "no.such.key");
    EXPECT_EQ(locale_lookup(LocaleTable(), "tray.play"), std::nullopt) << "empty table";
}

TEST(LocaleFormat, FillsPlaceholdersInOrder) {
    const auto& en = english_table();
    EXPECT_EQ(locale_format(en, "dialogs.add_folder_body", {{"folder", "/music/new"}}),
              "Add this folder to your library and scan it for music?\n\n/music/new");
    EXPECT_EQ(locale_format(en, "bootstrap.logs", {{"logs", "/home/u/.local/state/zuno/logs"}}),
              "Details were written to the logs in:\n/home/u/.local/state/zuno/logs");
    // One of four names is given. The other three keep their braces, so a forgotten pair shows up
    // in the text instead of leaving a silent gap or raising an error.
    EXPECT_EQ(locale_format(en, "contact.details.crash", {{"version", "0.1.6"}}),
              "Crash: Zuno 0.1.6 at {time}, thread {thread}, in {location}")
        << "placeholders without a pair stay as written";
    // The first pair turns {detail} into {logs}, and the second turns that into /x. With the pairs
    // the other way round, {logs} would not be there yet when its turn came, and the result would
    // keep it. A value that may contain braces is thus open to the pairs after it, so the order of
    // pairs matters.
    EXPECT_EQ(locale_format(en, "bootstrap.detail", {{"detail", "{logs}"}, {"logs", "/x"}}),
              "Technical detail: /x")
        << "each pair works on the result of the pairs before it";
    // A pair whose name is not in the text is ignored, so callers may pass more than a given text
    // uses.
    EXPECT_EQ(locale_format(en, "tray.play", {{"unused", "x"}}), "Play");
    EXPECT_EQ(locale_format(en, "contact.details.crash",
                            {{"version", "0.1.6"},
                             {"time", "2026-01-02T03:04:05+00:00"},
                             {"thread", "zuno-decode"},
                             {"location", "src/a.cpp:1:2"}}),
              "Crash: Zuno 0.1.6 at 2026-01-02T03:04:05+00:00, thread zuno-decode, in "
              "src/a.cpp:1:2");
}

TEST(LocaleBuild, OnlyStringsUnderDottedKeys) {
    // The top-level keys stand before the first header because in TOML a key after a header
    // belongs to that table. The number, boolean, date and array are valid TOML but not strings;
    // they are left out without spoiling the strings around them.
    const auto table = build_locale_table(R"(
        top = "root text"
        count = 3
        flag = true
        when = 2026-01-02
        list = ["a", "b"]
        [a.b]
        c = "deep"
        [a]
        d = "shallow"
    )");
    // Keys come back sorted, not in document order: top is written first but listed last, and
    // a.b.c precedes a.d because b sorts before d. The comparison of the two languages' key lists
    // relies on this, as it lets their files order the texts differently.
    EXPECT_EQ(table.keys(), (std::vector<std::string>{"a.b.c", "a.d", "top"}));
    EXPECT_EQ(locale_lookup(table, "a.b.c"), "deep");
}

TEST(LocaleBuild, UnreadableDocumentGivesAnEmptyTableAndALogLine) {
    // Created before the build, so that a line logged while the document is being read is
    // recorded.
    zuno::testing::ScopedRecordingSink sink;
    // The header is never closed and the value is missing, so the parser has to reject it. The
    // failure does not reach the caller as an exception; the result is a usable table with no
    // entries, and lookups with fallback then give English.
    const auto table = build_locale_table("[tray\nplay = ");
    EXPECT_EQ(table.size(), 0u);
    EXPECT_TRUE(sink->has_message("Could not read a table of native texts"));
}

}  // namespace
}  // namespace zuno::core::locale
