/*
 * Turns track rows into lookup tables by path, file key, path tail and title while the rows are
 * still arriving. The feeding thread copies each row's texts into the index's arena and publishes
 * rows in batches; three builds follow what is published and sleep on more_rows_ in between.
 * SideBySide offers the builds to other threads, and the joining thread runs those left over. The
 * order of calls is start, add in ascending id, then finish, which publishes the remainder, joins
 * the builds and gives the index away.
 */
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "m3u/track_match_index_builder.hpp"
#include "zuno/domain/collapse_whitespace.hpp"
#include "zuno/domain/m3u/path_match_key.hpp"
#include "zuno/store/m3u.hpp"

namespace zuno::store {

// Gives the same form of key as tail_key_in, but from pieces already split: "m", "a", "b.mp3" give
// "a/b.mp3", and a single piece gives nullopt.
std::optional<std::string> tail_key_of(std::span<const std::string_view> pieces) {
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    std::string key(pieces[pieces.size() - 2]);
    key += '/';
    key += pieces.back();
    return key;
}

std::string_view tail_key_in(std::string_view key, std::string& scratch) {
    // The last piece: [last_begin, last_end); the one before it: [first_begin, first_end).
    std::size_t last_end = key.size();
    while (last_end > 0 && key[last_end - 1] == '/') {
        --last_end;
    }
    if (last_end == 0) {
        return {};
    }
    const std::size_t slash = key.rfind('/', last_end - 1);
    if (slash == std::string_view::npos) {
        return {};
    }
    std::size_t first_end = slash;
    while (first_end > 0 && key[first_end - 1] == '/') {
        --first_end;
    }
    if (first_end == 0) {
        return {};
    }
    const std::size_t before = key.rfind('/', first_end - 1);
    const std::size_t first_begin = before == std::string_view::npos ? 0 : before + 1;
    // With "m/a/b.mp3" the tail "a/b.mp3" is a view into the key. With "m/a//b.mp3" slash is 4 and
    // first_end is 3, so the pieces are joined in scratch, and the view lasts only until scratch
    // changes.
    if (last_end == key.size() && first_end == slash) {
        return key.substr(first_begin);
    }
    scratch.assign(key.substr(first_begin, first_end - first_begin));
    scratch += '/';
    scratch += key.substr(slash + 1, last_end - slash - 1);
    return scratch;
}

namespace {

// The copy has no terminating zero and lives as long as the arena. Empty text takes no arena
// space.
std::string_view keep_in(std::pmr::memory_resource& arena, std::string_view text) {
    if (text.empty()) {
        return {};
    }
    auto* bytes = static_cast<char*>(arena.allocate(text.size(), 1));
    std::memcpy(bytes, text.data(), text.size());
    return {bytes, text.size()};
}

// Rows published to the builds at a time.
constexpr std::size_t kPublishEvery = 1'024;

}  // namespace

// Some tasks run side by side: the calling thread takes those still left when it joins and then
// waits only for those another thread took, so a posted runner that starts late (or never) finds
// nothing left.
class SideBySide {
  public:
    explicit SideBySide(std::vector<std::function<void()>> tasks) : tasks_(std::move(tasks)) {}

    static std::shared_ptr<SideBySide> start(std::vector<std::function<void()>> tasks,
                                             const PostTask& post) {
        auto run = std::make_shared<SideBySide>(std::move(tasks));
        if (post) {
            for (std::size_t task = 0; task < run->tasks_.size(); ++task) {
                // The runner shares ownership of the run, so one that starts after join has
                // returned still finds a live object, sees no task left and never touches the
                // builder.
                if (!post([run] { run->take_all(); })) {
                    break;  // the rest is taken when joining
                }
            }
        }
        return run;
    }

    void join() {
        take_all();
        std::unique_lock guard(lock_);
        // take_all has emptied the list by now, so a zero count means that every task has ended,
        // failed or not.
        finished_.wait(guard, [this] { return in_flight_ == 0; });
        if (failure_) {
            std::rethrow_exception(failure_);  // a build that failed fails the call
        }
    }

  private:
    void take_all() {
        for (;;) {
            std::size_t taken = 0;
            {
                const std::lock_guard guard(lock_);
                if (next_ == tasks_.size()) {
                    return;
                }
                // Taking a task and counting it happen under one lock; otherwise join could see an
                // empty list and a zero count while a task was about to run.
                taken = next_++;
                ++in_flight_;
            }
            // An exception is held until the count has gone down, or join would wait forever. The
            // first failure is kept, and the remaining tasks still run.
            std::exception_ptr failure;
            try {
                tasks_[taken]();
            } catch (...) {
                failure = std::current_exception();
            }
            {
                const std::lock_guard guard(lock_);
                if (failure && !failure_) {
                    failure_ = failure;
                }
                --in_flight_;
            }
            finished_.notify_all();
        }
    }

    std::vector<std::function<void()>> tasks_;
    std::mutex lock_;
    std::condition_variable finished_;
    std::size_t next_ = 0;
    std::size_t in_flight_ = 0;
    std::exception_ptr failure_;
};

TrackMatchIndexBuilder::TrackMatchIndexBuilder(std::size_t rows) {
    rows_.reserve(rows);
    index_.by_path.reserve(rows);
    index_.by_key.reserve(rows);
    index_.by_tail.reserve(rows);
    index_.by_title.reserve(rows);
}

TrackMatchIndexBuilder::~TrackMatchIndexBuilder() {
    // finish moves builds_ out, so a finished builder has nothing to stop here.
    if (!builds_) {
        return;
    }
    {
        const std::lock_guard guard(feed_lock_);
        abandoned_ = true;
        // done_ is set as well because the builds wait on it, not on abandoned_; they wake, see
        // abandoned_ and leave before the members they use are destroyed.
        done_ = true;
    }
    more_rows_.notify_all();
    try {
        builds_->join();
    } catch (...) {
        // the index is dropped unfinished: a failed build changes nothing
    }
}

void TrackMatchIndexBuilder::start(const PostTask& post) {
    builds_ = SideBySide::start(
        {[this] { build_tails(); }, [this] { build_titles(); }, [this] { build_paths_and_keys(); }},
        post);
}

void TrackMatchIndexBuilder::add(std::int64_t id, std::string_view file_key, std::string_view path,
                                 std::string_view title, std::string_view artist,
                                 std::int64_t duration_ms) {
    auto& arena = *index_.arena;
    const Row row{id,
                  keep_in(arena, file_key),
                  keep_in(arena, path),
                  keep_in(arena, title),
                  keep_in(arena, artist),
                  duration_ms};
    // Growing the vector would move rows that the builds are reading without a lock. Once it is
    // full every later row goes to late_, which keeps the ids ascending across the two.
    if (rows_.size() == rows_.capacity()) {
        late_.push_back(row);
        return;
    }
    rows_.push_back(row);
    // With room for 2,500 rows and as many added, batches go out at 1,024 and 2,048, and the last
    // 452 wait for finish.
    if (rows_.size() % kPublishEvery == 0) {
        publish(false);
    }
}

void TrackMatchIndexBuilder::publish(bool last) {
    {
        const std::lock_guard guard(feed_lock_);
        published_ = rows_.size();
        done_ = done_ || last;
    }
    more_rows_.notify_all();
}

template <class Build>
void TrackMatchIndexBuilder::follow_rows(Build&& build) {
    std::size_t next = 0;
    for (;;) {
        std::size_t end = 0;
        bool done = false;
        {
            std::unique_lock guard(feed_lock_);
            more_rows_.wait(guard, [&] { return published_ > next || done_; });
            if (abandoned_) {
                return;
            }
            // Both values are read under one lock, so when done is true, end already covers the
            // whole of rows_. Rows below end no longer change, which lets the loop read them
            // unlocked.
            end = published_;
            done = done_;
        }
        for (; next < end; ++next) {
            build(rows_[next]);
        }
        if (done) {
            break;
        }
    }
    // Only reached after the final publish, when add no longer writes to late_.
    for (const Row& row : late_) {
        build(row);
    }
}

void TrackMatchIndexBuilder::build_paths_and_keys() {
    // Each build allocates from an arena of its own because add may be filling the rows' arena at
    // the same moment.
    std::pmr::memory_resource* const arena = index_.key_arena.get();
    follow_rows([&](const Row& row) {
        if (!row.file_key.empty()) {
            index_.by_key.try_emplace(row.file_key, arena).first->second.push_back(row.id);
        }
        // Tracks 4 and 9 with the same path leave 9 here, while a shared file key keeps both ids.
        index_.by_path.insert_or_assign(row.path, row.id);
    });
}

void TrackMatchIndexBuilder::build_tails() {
    auto& arena = *index_.tail_arena;
    std::string scratch;
    follow_rows([&](const Row& row) {
        const std::string_view key_path = keep_in(arena, domain::m3u::path_match_key(row.path));
        const std::string_view tail = tail_key_in(key_path, scratch);
        if (tail.empty()) {
            return;
        }
        // A tail held in scratch is overwritten by the next row, so it's copied; otherwise it
        // already points into key_path, which the arena keeps.
        const std::string_view kept = tail.data() == scratch.data() ? keep_in(arena, tail) : tail;
        index_.by_tail.try_emplace(kept, &arena).first->second.push_back({row.id, key_path});
    });
}

void TrackMatchIndexBuilder::build_titles() {
    auto& arena = *index_.title_arena;
    follow_rows([&](const Row& row) {
        const std::string title = domain::collapse_whitespace(row.title);
        if (title.empty()) {
            return;
        }
        const std::string_view artist = keep_in(arena, domain::collapse_whitespace(row.artist));
        index_.by_title.try_emplace(keep_in(arena, title), &arena)
            .first->second.push_back({artist, row.id, row.duration_ms});
    });
}

TrackMatchIndex TrackMatchIndexBuilder::finish() {
    if (!builds_) {
        start({});
    }
    // This must come before the join: the joining thread may run a build itself, and that build
    // would wait forever for a done_ that only this thread sets.
    publish(true);
    auto builds = std::move(builds_);
    builds->join();  // each build wrote its own tables and arena only
    // The tables' views point into the arenas, not into these vectors, so the rows can go before
    // the index is handed over.
    rows_ = {};
    late_ = {};
    return std::move(index_);
}

TrackMatchIndex build_track_match_index(std::vector<MatchTrackRow> rows, const PostTask& post) {
    // The query gives ascending ids; the lists and the path table's last-wins rule rely on it.
    const auto by_id = [](const MatchTrackRow& a, const MatchTrackRow& b) { return a.id < b.id; };
    if (!std::is_sorted(rows.begin(), rows.end(), by_id)) {
        std::stable_sort(rows.begin(), rows.end(), by_id);
    }
    TrackMatchIndexBuilder builder(rows.size());
    builder.start(post);
    for (const auto& row : rows) {
        builder.add(row.id, row.file_key ? std::string_view(*row.file_key) : std::string_view(),
                    row.path, row.title, row.artist_text, row.duration_ms);
    }
    return builder.finish();
}

}  // namespace zuno::store
