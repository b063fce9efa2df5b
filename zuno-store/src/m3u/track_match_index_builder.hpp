#pragma once
// Fills a TrackMatchIndex in two steps: the rows are taken one at a time in ascending id (their
// stored texts copied once into the index's arena), then the tables are built from them, the
// three builds side by side when a task can be posted. Each build normalises its texts once and
// keeps them in an arena of its own, and the tables refer to them by views.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/store/m3u.hpp"

namespace zuno::store {

class TrackMatchIndexBuilder {
  public:
    // `rows` sizes the tables once; a wrong count only costs a rehash.
    explicit TrackMatchIndexBuilder(std::size_t rows);

    // An empty `file_key` stands for none. The views need only last for the call.
    void add(std::int64_t id, std::string_view file_key, std::string_view path,
             std::string_view title, std::string_view artist, std::int64_t duration_ms);

    // Builds the tables; `post` (when given) runs some of the builds on other threads.
    TrackMatchIndex finish(const PostTask& post = {}) &&;

  private:
    struct Row {
        std::int64_t id;
        std::string_view file_key;
        std::string_view path;
        std::string_view title;
        std::string_view artist;
        std::int64_t duration_ms;
    };

    void build_paths_and_keys();
    void build_tails();
    void build_titles();

    TrackMatchIndex index_;
    std::vector<Row> rows_;
};

// The tail key of a match key (the last two pieces joined by "/"), as a view into `key` when the
// two end it with one "/" between them; `scratch` holds it otherwise. Empty for fewer pieces.
std::string_view tail_key_in(std::string_view key, std::string& scratch);

}  // namespace zuno::store
