/*
 * Borrows SQLite's FTS5 tokenizers so that text can be split outside a query. `open` makes a
 * private in-memory connection, gets the module's interface from it through `fts5_api_of`, and
 * creates one word and one trigram tokenizer that live as long as the object. `tokenize` then
 * picks one by kind, locks it, and passes the caller's function through a C callback that sees
 * each token.
 */
#include "index/fts_tokenizers.hpp"

#include <sqlite3.h>

#include <array>
#include <span>

namespace zuno::store::index {

// Pairs the module's function table with one instance made by it. The instance stays null until
// `xCreate` fills it, so dropping a tokenizer that was found but never created calls nothing.
struct FtsTokenizers::Tokenizer {
    fts5_tokenizer methods{};
    Fts5Tokenizer* instance = nullptr;
    ~Tokenizer() {
        if (instance != nullptr)
            methods.xDelete(instance);
    }
};

namespace {

sqlite::Error fts_tokenizer_error(int code, std::string message) {
    return sqlite::Error{code, code, std::move(message)};
}

}  // namespace

std::expected<fts5_api*, sqlite::Error> fts5_api_of(sqlite::Connection& connection) {
    fts5_api* api = nullptr;
    sqlite3_stmt* raw = nullptr;
    // The statement wrapper binds values only; the pointer bind goes to the handle it prepared.
    if (sqlite3_prepare_v2(connection.handle(), "SELECT fts5(?1)", -1, &raw, nullptr) != SQLITE_OK)
        return std::unexpected(fts_tokenizer_error(SQLITE_ERROR, "full-text api not reachable"));
    // `fts5(?1)` writes the interface's address through the bound pointer when the statement is
    // stepped. SQLite hands the pointer over only if the type name is exactly "fts5_api_ptr";
    // otherwise `api` stays null, which is why the null test below covers a failed bind or step
    // too.
    sqlite3_bind_pointer(raw, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(raw);
    sqlite3_finalize(raw);
    if (api == nullptr)
        return std::unexpected(fts_tokenizer_error(SQLITE_ERROR, "full-text api not reachable"));
    return api;
}

namespace {

// Carries the caller's function through the C interface's `void*`. It only points at the function,
// so it must not outlive the `tokenize` call.
struct FtsTokenSink {
    const std::function<void(std::string_view)>* token;
};

// Any result other than SQLITE_OK would stop the tokenizer early and make `tokenize` return false.
int take_fts_token(void* context, int flags, const char* text, int size, int, int) {
    // Colocated tokens (synonyms) are not made by these tokenizers; they would not count as
    // tokens of their own.
    if ((flags & FTS5_TOKEN_COLOCATED) == 0)
        (*static_cast<FtsTokenSink*>(context)->token)(
            std::string_view(text, static_cast<std::size_t>(size)));
    return SQLITE_OK;
}

}  // namespace

FtsTokenizers::FtsTokenizers(Made, sqlite::Connection connection)
    : connection_(std::move(connection)) {}

FtsTokenizers::~FtsTokenizers() {
    // The tokenizers go before the connection that lent them.
    words_.reset();
    trigrams_.reset();
}

std::expected<std::unique_ptr<FtsTokenizers>, sqlite::Error> FtsTokenizers::open() {
    auto connection = sqlite::Connection::open(":memory:", sqlite::OpenMode::ReadWriteCreate);
    if (!connection)
        return std::unexpected(connection.error());
    // The connection moves into its owner first, as the interface and both tokenizers depend on it
    // staying open. An early return below drops the owner and closes it.
    auto held = std::make_unique<FtsTokenizers>(Made{}, std::move(*connection));
    auto api = fts5_api_of(held->connection_);
    if (!api)
        return std::unexpected(api.error());
    const auto make = [&](const char* name, std::span<const char*> arguments)
        -> std::expected<std::unique_ptr<Tokenizer>, sqlite::Error> {
        auto tokenizer = std::make_unique<Tokenizer>();
        void* user = nullptr;
        if ((*api)->xFindTokenizer(*api, name, &user, &tokenizer->methods) != SQLITE_OK)
            return std::unexpected(fts_tokenizer_error(SQLITE_ERROR, "no full-text tokenizer"));
        if (tokenizer->methods.xCreate(user, arguments.data(), static_cast<int>(arguments.size()),
                                       &tokenizer->instance) != SQLITE_OK)
            return std::unexpected(
                fts_tokenizer_error(SQLITE_ERROR, "full-text tokenizer not made"));
        return tokenizer;
    };
    // Options go in as name and value pairs, so each array holds one option.
    std::array<const char*, 2> word_arguments{"remove_diacritics", "2"};
    std::array<const char*, 2> trigram_arguments{"remove_diacritics", "1"};
    auto words = make("unicode61", word_arguments);
    if (!words)
        return std::unexpected(words.error());
    auto trigrams = make("trigram", trigram_arguments);
    if (!trigrams)
        return std::unexpected(trigrams.error());
    held->words_ = std::move(*words);
    held->trigrams_ = std::move(*trigrams);
    return held;
}

bool FtsTokenizers::tokenize(TokenizerKind kind, std::string_view text,
                             const std::function<void(std::string_view)>& token) const {
    const Tokenizer& tokenizer = kind == TokenizerKind::Words ? *words_ : *trigrams_;
    FtsTokenSink sink{&token};
    // One mutex per kind: a word call and a trigram call can run at once, two of the same kind
    // cannot. The lock is held while `token` runs, so `token` must not call `tokenize` with the
    // same kind.
    const std::lock_guard lock(kind == TokenizerKind::Words ? words_mutex_ : trigrams_mutex_);
    return tokenizer.methods.xTokenize(tokenizer.instance, &sink, FTS5_TOKENIZE_DOCUMENT,
                                       text.data(), static_cast<int>(text.size()),
                                       &take_fts_token) == SQLITE_OK;
}

}  // namespace zuno::store::index
