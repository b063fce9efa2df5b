#pragma once
// Fills a TrackMatchIndex one track at a time, in ascending id: each text is normalised once and
// kept once in the index's arena, and the tables refer to it by views.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zuno/store/m3u.hpp"

namespace zuno::store {

class TrackMatchIndexBuilder {
  public:
    // `rows` sizes the tables once; a wrong count only costs a rehash.
    explicit TrackMatchIndexBuilder(std::size_t rows);

    // An empty `file_key` stands for none. The views need only last for the call.
    void add(std::int64_t id, std::string_view file_key, std::string_view path,
             std::string_view title, std::string_view artist, std::int64_t duration_ms);

    TrackMatchIndex finish() && { return std::move(index_); }

  private:
    std::string_view keep(std::string_view text);

    TrackMatchIndex index_;
};

// The tail key of a match key (the last two pieces joined by "/"), as a view into `key` when the
// two end it with one "/" between them; `scratch` holds it otherwise. Empty for fewer pieces.
std::string_view tail_key_in(std::string_view key, std::string& scratch);

}  // namespace zuno::store
