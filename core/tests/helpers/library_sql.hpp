#pragma once
// Plain SQL on a test's library.db, beside the store's own pools: seeding rows, reading them
// back as text, and installing test-only triggers. Throws on any failure.
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::testing {

class LibrarySql {
  public:
    explicit LibrarySql(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + path.string());
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA foreign_keys = ON");
    }
    ~LibrarySql() { sqlite3_close(db_); }
    LibrarySql(const LibrarySql&) = delete;
    LibrarySql& operator=(const LibrarySql&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + text);
        }
    }

    // Every row, columns joined by "|" ("NULL" for null).
    std::vector<std::string> rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        std::vector<std::string> out;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string line;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) {
                    line += '|';
                }
                const auto* text = sqlite3_column_text(statement, i);
                line += text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
            }
            out.push_back(std::move(line));
        }
        sqlite3_finalize(statement);
        return out;
    }

    // The one value of a query that gives one row and one column.
    std::string value(const std::string& sql) {
        auto all = rows(sql);
        if (all.size() != 1) {
            throw std::runtime_error(sql + ": not one row");
        }
        return all.front();
    }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace zuno::testing
