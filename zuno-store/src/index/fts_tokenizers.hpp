#pragma once
// The database's own full-text tokenizers, held for use outside a query: the word tokenizer of
// `tracks_fts` ("unicode61 remove_diacritics 2") and the one of `tracks_trigram` ("trigram
// remove_diacritics 1"). Tokens made here are byte for byte the ones the full-text index holds
// and the ones its queries look up, which a tokenizer of our own could not promise.
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "lib/sqlite/connection.hpp"

struct fts5_api;

namespace zuno::store::index {

// The full-text module's interface of `connection`, for adding tokenizers or functions to it or
// borrowing its own.
std::expected<fts5_api*, sqlite::Error> fts5_api_of(sqlite::Connection& connection);

enum class TokenizerKind { Words, Trigrams };

class FtsTokenizers {
  public:
    // Opens a private in-memory connection to reach the tokenizers.
    static std::expected<std::unique_ptr<FtsTokenizers>, sqlite::Error> open();
    ~FtsTokenizers();
    FtsTokenizers(const FtsTokenizers&) = delete;
    FtsTokenizers& operator=(const FtsTokenizers&) = delete;

    // Hands each token of `text`, in order, to `token`; false when the tokenizer failed. A
    // tokenizer keeps working buffers, so the calls of each kind are serialised.
    bool tokenize(TokenizerKind kind, std::string_view text,
                  const std::function<void(std::string_view)>& token) const;

  private:
    struct Made {};  // only `open` makes one

  public:
    FtsTokenizers(Made, sqlite::Connection connection);

  private:
    struct Tokenizer;

    sqlite::Connection connection_;
    std::unique_ptr<Tokenizer> words_;
    std::unique_ptr<Tokenizer> trigrams_;
    mutable std::mutex words_mutex_;
    mutable std::mutex trigrams_mutex_;
};

}  // namespace zuno::store::index
