#pragma once
// Fills a TrackMatchIndex while the rows arrive: each row (taken in ascending id) has its stored
// texts copied once into the index's arena, and three builds (paths and keys, tails, titles)
// follow the rows as they are published, side by side on the threads a PostTask reaches, or one
// after another on the caller's when it reaches none. Each build normalises its texts once and
// keeps them in an arena of its own; the tables refer to them by views.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/store/m3u.hpp"

namespace zuno::store {

class SideBySide;

class TrackMatchIndexBuilder {
  public:
    // `rows` is the count expected: the rows past it are held back until all have come.
    explicit TrackMatchIndexBuilder(std::size_t rows);
    // Stops the builds that follow the rows (when finish was never reached) and waits for them.
    ~TrackMatchIndexBuilder();
    TrackMatchIndexBuilder(const TrackMatchIndexBuilder&) = delete;
    TrackMatchIndexBuilder& operator=(const TrackMatchIndexBuilder&) = delete;

    // Posts the builds through `post` (when given) before the first row.
    void start(const PostTask& post);

    // An empty `file_key` stands for none. The views need only last for the call.
    void add(std::int64_t id, std::string_view file_key, std::string_view path,
             std::string_view title, std::string_view artist, std::int64_t duration_ms);

    // After the last row: the builds not taken yet run here, then the index.
    TrackMatchIndex finish();

  private:
    struct Row {
        std::int64_t id;
        std::string_view file_key;
        std::string_view path;
        std::string_view title;
        std::string_view artist;
        std::int64_t duration_ms;
    };

    void publish(bool last);
    template <class Build>
    void follow_rows(Build&& build);
    void build_paths_and_keys();
    void build_tails();
    void build_titles();

    TrackMatchIndex index_;
    std::vector<Row> rows_;  // never grows past its first capacity: the builds read it meanwhile
    std::vector<Row> late_;  // the rows past that, read by the builds once all have come
    std::mutex feed_lock_;
    std::condition_variable more_rows_;
    std::size_t published_ = 0;
    bool done_ = false;
    bool abandoned_ = false;
    std::shared_ptr<SideBySide> builds_;
};

// The tail key of a match key (the last two pieces joined by "/"), as a view into `key` when the
// two end it with one "/" between them; `scratch` holds it otherwise. Empty for fewer pieces.
std::string_view tail_key_in(std::string_view key, std::string& scratch);

}  // namespace zuno::store
