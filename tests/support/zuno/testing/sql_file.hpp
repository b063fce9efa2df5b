#pragma once
// A direct connection to a database file, beside the store's pools: tests set up rows, read back
// what an operation wrote and make real failures through it. Needs the store's SQLite linked.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zuno::testing {

class SqlFile {
  public:
    explicit SqlFile(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close_v2(db_);
            throw std::runtime_error("cannot open " + path.string() + ": " + message);
        }
        sqlite3_busy_timeout(db_, 5'000);
        exec("PRAGMA foreign_keys = ON");
    }
    ~SqlFile() { sqlite3_close_v2(db_); }
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + message);
        }
    }

    // Every row, each column as text ("NULL" for null), columns joined by "|".
    std::vector<std::string> rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        std::vector<std::string> out;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string line;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) {
                    line += '|';
                }
                const auto* text = sqlite3_column_text(statement, i);
                line += text == nullptr ? "NULL" : reinterpret_cast<const char*>(text);
            }
            out.push_back(std::move(line));
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        return out;
    }

    // The one row of a query.
    std::string one(const std::string& sql) {
        auto all = rows(sql);
        if (all.size() != 1) {
            throw std::runtime_error(sql + ": expected one row, got " + std::to_string(all.size()));
        }
        return all.front();
    }

    std::int64_t last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }

  private:
    sqlite3* db_ = nullptr;
};

// A text as an SQL string literal.
inline std::string sql_quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

}  // namespace zuno::testing
