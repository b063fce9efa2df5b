// Serving the embedded assets: fall-backs, content types, and the security policy of pages.
#include "assets/app_protocol.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "zuno/testing/recording_sink.hpp"

// Declared outside the unnamed namespace on purpose: inside it, the name would mean a different
// function, local to this file, and linking would fail.
const zuno::core::assets::AssetTable& zuno_test_page_assets();

namespace {

using namespace zuno::core::assets;

// The 'sha256-…' source of `text`, computed here independently of the build step.
std::string hash_source(std::string_view text) {
    // Hashes the raw bytes, then writes the 32-byte digest as base64 between quotes, the form a
    // Content-Security-Policy expects for a hash source.
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(text.data()),
                      static_cast<gssize>(text.size()));
    guint8 digest[32];
    // Goes in as the size of the buffer and comes back as the number of bytes written, which is
    // the count the base64 step uses.
    gsize length = sizeof digest;
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* encoded = g_base64_encode(digest, length);
    // Copies the text, since the buffer from GLib has to be released with g_free before returning.
    std::string out = "'sha256-" + std::string(encoded) + "'";
    g_free(encoded);
    return out;
}

TEST(AssetTable, EveryEntryIsFoundByItsKeyAndDecompressesToItsSize) {
    for (const AssetTable* table : {&embedded_web_assets(), &zuno_test_page_assets()}) {
        ASSERT_FALSE(table->entries.empty());
        for (const auto& entry : table->entries) {
            // Compares addresses, not contents: find must return this very entry, so a second
            // entry with the same key would fail here.
            EXPECT_EQ(table->find(entry.key), &entry) << entry.key;
            auto bytes = decompress(entry);
            ASSERT_TRUE(bytes.has_value()) << entry.key;
            EXPECT_EQ(bytes->size(), entry.size) << entry.key;
        }
        EXPECT_EQ(table->find("/nope.js"), nullptr);
        EXPECT_EQ(table->find("index.html"), nullptr) << "keys keep their leading slash";
        EXPECT_EQ(table->find(""), nullptr);
    }
}

TEST(AssetTable, HashesAreThoseOfTheShippedScripts) {
    const auto& table = embedded_web_assets();
    auto shell = decompress(*table.find("/index.html"));
    ASSERT_TRUE(shell);
    const std::string open = "<script>";
    auto start = shell->find(open);
    ASSERT_NE(start, std::string::npos) << "the page shell starts the splash clock inline";
    start += open.size();
    // Takes just the text between the tags. A browser hashes exactly that, so one space more or
    // less would give another hash and block the script.
    auto inline_script = shell->substr(start, shell->find("</script>", start) - start);
    auto page_hashes = table.inline_hashes_of("/index.html");
    ASSERT_EQ(page_hashes.size(), 1u);
    EXPECT_EQ(page_hashes[0], hash_source(inline_script));

    std::vector<std::string> expected;
    for (const auto& entry : table.entries) {
        if (entry.key.ends_with(".js"))
            expected.push_back(hash_source(*decompress(entry)));
    }
    // The expected hashes are sorted because module_hashes is compared index by index and must be
    // in byte order, whatever the order of the entries.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(table.module_hashes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table.module_hashes[i], expected[i]);
        // 8 characters of 'sha256- with its opening quote, 44 of base64 for 32 bytes, and the
        // closing quote: 53.
        EXPECT_EQ(table.module_hashes[i].size(), 53u);
    }
}

std::filesystem::path web_folder() {
    // Without the variable, the web folder is looked for under the current directory, so the tests
    // then have to run from the source root.
    const char* source = std::getenv("ZUNO_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "web";
}

std::string file_text(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of the first inline script of an HTML text.
std::string first_inline_script(const std::string& html) {
    // Matches the bare tag alone; a script tag with attributes, such as the module entry, is
    // passed over.
    auto start = html.find("<script>");
    if (start == std::string::npos)
        return {};
    start += 8;
    // If the closing tag is absent, find gives npos and the count becomes huge; substr then cuts
    // it to the end of the text.
    return html.substr(start, html.find("</script>", start) - start);
}

// Checks both directions: each file on disk has an entry with the same bytes, and the final set
// comparison catches entries that have no file. The page must have been built into web/dist first.
TEST(AssetTable, ProductTableHoldsEveryFileOfTheBuiltPageAsBuilt) {
    const auto dist = web_folder() / "dist";
    ASSERT_TRUE(std::filesystem::is_directory(dist)) << dist;
    const auto& table = embedded_web_assets();
    std::set<std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dist)) {
        if (!item.is_regular_file())
            continue;
        // Builds the key as the table writes it, with forward slashes and a leading one:
        // dist/assets/a.js becomes /assets/a.js.
        const auto key = "/" + std::filesystem::relative(item.path(), dist).generic_string();
        files.insert(key);
        const auto* entry = table.find(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(*decompress(*entry), file_text(item.path())) << key;
        EXPECT_FALSE(key.ends_with(".map")) << "no source maps in the product";
    }
    std::set<std::string> keys;
    for (const auto& entry : table.entries)
        keys.insert(std::string(entry.key));
    EXPECT_EQ(keys, files);
}

TEST(AssetTable, BuiltPageKeepsTheSplashClockFirstThenEntryPreloadsAndStylesheet) {
    const auto shell = *decompress(*embedded_web_assets().find("/index.html"));
    const auto source = file_text(web_folder() / "index.html");
    // Guards the comparison below: two empty strings, from a missing file or a missing script,
    // would otherwise count as equal.
    ASSERT_FALSE(first_inline_script(source).empty());
    EXPECT_EQ(first_inline_script(shell), first_inline_script(source)) << "byte for byte";
    EXPECT_NE(shell.find("<head><script>" + first_inline_script(source) + "</script>"),
              std::string::npos)
        << "the clock is the head's first child";

    // After the splash styles, up to the end of the head: the entry module, its preloads, the
    // stylesheet, in this order and nothing else.
    const auto styles_end = shell.find("</style>");
    const auto head_end = shell.find("</head>");
    ASSERT_NE(styles_end, std::string::npos);
    ASSERT_NE(head_end, std::string::npos);
    // 8 is the length of </style>, so the tail starts right after the tag and stops before
    // </head>.
    const std::string tail = shell.substr(styles_end + 8, head_end - styles_end - 8);
    const std::regex tag("<[^>]+>");
    std::vector<std::string> kinds;
    // Turns each tag of the tail into a word for its kind. A tag that fits no pattern is kept as
    // its own text, so it fails the order check below and shows up in the message. Closing script
    // tags are skipped, and text between tags is not looked at.
    for (auto it = std::sregex_iterator(tail.begin(), tail.end(), tag);
         it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        if (std::regex_search(
                text,
                std::regex(
                    R"(^<script type="module" crossorigin src="/assets/index-[A-Za-z0-9_-]{8}\.js">$)")))
            kinds.push_back("entry");
        else if (std::regex_search(
                     text,
                     std::regex(
                         R"(^<link rel="modulepreload" crossorigin href="/assets/[^"]+\.js">$)")))
            kinds.push_back("preload");
        else if (
            std::regex_search(
                text,
                std::regex(
                    R"(^<link rel="stylesheet" crossorigin href="/assets/index-[A-Za-z0-9_-]{8}\.css">$)")))
            kinds.push_back("stylesheet");
        else if (text != "</script>")
            kinds.push_back(text);
    }
    // Entry and stylesheet are the least there can be. This must hold before front and back are
    // read, which need a list that is not empty.
    ASSERT_GE(kinds.size(), 2u) << tail;
    EXPECT_EQ(kinds.front(), "entry") << tail;
    EXPECT_EQ(kinds.back(), "stylesheet") << tail;
    // Looks at what lies between the first and the last: with four kinds, indexes 1 and 2. With
    // just two there is nothing to check, so preloads are optional.
    for (std::size_t i = 1; i + 1 < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], "preload") << tail;
}

TEST(AppProtocol, PathsAndTheirFallBacks) {
    const auto& table = zuno_test_page_assets();
    const auto policy = app_content_security_policy();
    struct Case {
        const char* path;
        const char* key;
        const char* why;
    };
    const std::vector<Case> cases{
        {"/shell_test.html", "/shell_test.html", "exact key"},
        {"/shell_test", "/shell_test.html", ".html appended"},
        {"/shell_test.html/", "/shell_test.html", "one trailing slash dropped"},
        {"/shell%5Ftest.html", "/shell_test.html", "percent escapes decoded"},
        {"/assets/ipc.js", "/assets/ipc.js", "a module"},
        {"/", "/index.html", "root is the shell"},
        {"", "/index.html", "empty path is the shell"},
        {"/albums/42", "/index.html", "a route of the page"},
        {"/assets/missing.js", "/index.html", "unknown files get the shell"},
    };
    for (const auto& c : cases) {
        auto response = serve_app_asset(table, policy, c.path);
        ASSERT_TRUE(response) << c.why;
        EXPECT_EQ(response->key, c.key) << c.path << ": " << c.why;
    }
}

TEST(AppProtocol, FallBacksAreLoggedAtDebug) {
    // Has to exist before the request, so that the messages are recorded.
    zuno::testing::ScopedRecordingSink sink;
    serve_app_asset(zuno_test_page_assets(), app_content_security_policy(), "/albums/42");
    std::vector<std::string> messages;
    for (const auto& r : sink->records()) {
        EXPECT_EQ(r.level, zuno::domain::log::Level::Debug);
        messages.push_back(r.message);
    }
    // One message per failed key, each naming the next one tried. The fourth try, index.html,
    // succeeds and so logs nothing. The keys appear here without their leading slash.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Asset `albums/42` not found; fallback to albums/42.html",
                            "Asset `albums/42.html` not found; fallback to albums/42/index.html",
                            "Asset `albums/42/index.html` not found; fallback to index.html"}));
}

TEST(AppProtocol, ContentTypesAndPolicyOnlyOnPages) {
    const auto& table = zuno_test_page_assets();
    const auto policy = app_content_security_policy();
    auto module = serve_app_asset(table, policy, "/assets/ipc.js");
    EXPECT_EQ(module->content_type, "text/javascript");
    EXPECT_FALSE(module->content_security_policy);
    auto page = serve_app_asset(table, policy, "/albums/42");
    EXPECT_EQ(page->content_type, "text/html");
    ASSERT_TRUE(page->content_security_policy);
    // The fall-back page needs the hashes of the shell it really serves; a policy looked up by the
    // requested route would lack the hash of the inline script.
    EXPECT_EQ(serve_app_asset(table, policy, "/")->content_security_policy,
              page->content_security_policy)
        << "a route gets the shell's own policy";
    EXPECT_EQ(content_type_for_key("/a.css"), "text/css");
    EXPECT_EQ(content_type_for_key("/a.svg"), "image/svg+xml");
    EXPECT_EQ(content_type_for_key("/a.woff2"), "application/font-woff");
}

TEST(ContentSecurityPolicy, ScriptSourcesGainTheHashesStyleSourcesStayAsWritten) {
    const auto policy = app_content_security_policy();
    const std::vector<std::string_view> modules{"'sha256-A'", "'sha256-B'"};
    const std::vector<std::string_view> inline_scripts{"'sha256-C'"};
    // Directives come out in alphabetical order, and module hashes go before inline ones.
    // style-src must not gain a hash: browsers ignore 'unsafe-inline' once a hash stands beside
    // it, and inline styles would stop working.
    EXPECT_EQ(content_security_policy_header(policy, modules, inline_scripts),
              "base-uri 'none'; connect-src 'none'; default-src 'self'; font-src 'self' data:; "
              "form-action 'none'; frame-src 'none'; img-src 'self' zuno: data: blob:; "
              "media-src 'none'; object-src 'none'; "
              "script-src 'self' 'sha256-A' 'sha256-B' 'sha256-C'; "
              "style-src 'self' 'unsafe-inline'; worker-src 'self' blob:");

    auto without_self = policy;
    without_self.set("script-src", "'none'");
    without_self.set("style-src", "'self'");
    auto header = content_security_policy_header(without_self, modules, {});
    // 'self' is added ahead of the hashes when the directive lacks it, and the sources already
    // there stay in front.
    EXPECT_NE(header.find("script-src 'none' 'self' 'sha256-A' 'sha256-B';"), std::string::npos);
    EXPECT_NE(header.find("style-src 'self';"), std::string::npos) << "frozen directive untouched";
    // The semicolon in the searched text pins the end of the directive: with both lists empty,
    // nothing may follow 'self', not even a second 'self'.
    EXPECT_NE(content_security_policy_header(policy, {}, {}).find("script-src 'self';"),
              std::string::npos)
        << "nothing to add leaves script-src as written";
}

}  // namespace
