#pragma once
// A statement assembled from fixed text and bound values: every value goes in as a bound
// parameter ("?"), in the order it was pushed.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zuno::store {

using SqlValue = std::variant<std::string, std::int64_t, std::int32_t>;

class SqlBuilder {
  public:
    SqlBuilder() = default;
    explicit SqlBuilder(std::string_view start) : sql_(start) {}

    SqlBuilder& push(std::string_view text) {
        sql_.append(text);
        return *this;
    }
    SqlBuilder& push_bind(SqlValue value) {
        sql_.push_back('?');
        values_.push_back(std::move(value));
        return *this;
    }

    const std::string& sql() const { return sql_; }
    const std::vector<SqlValue>& values() const { return values_; }

  private:
    std::string sql_;
    std::vector<SqlValue> values_;
};

}  // namespace zuno::store
