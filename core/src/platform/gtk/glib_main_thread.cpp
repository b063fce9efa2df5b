/*
 * Tasks handed in from any thread are run on the thread that iterates the context, through a
 * mutex-guarded queue and one idle source at a time. run_on_main pushes a task and attaches a
 * source if none is scheduled; drain takes the queue in batches and removes the source once
 * nothing is left. Each source holds its own shared reference to the queue, so one that outlives
 * the GlibMainThread finds a stopped, empty queue rather than freed memory.
 */
#include "platform/gtk/glib_main_thread.hpp"

#include <deque>
#include <mutex>

namespace zuno::core::platform::gtk {

struct GlibMainThread::Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    bool scheduled = false;
    bool stopped = false;
    GMainContext* context = nullptr;

    // Runs what is queued now; the source stays while more arrived meanwhile.
    static gboolean drain(gpointer data) {
        auto* self = static_cast<std::shared_ptr<Queue>*>(data)->get();
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(self->mutex);
            batch.swap(self->tasks);
        }
        // Run outside the lock: a task may itself call run_on_main or stop, which take the same
        // non-recursive mutex.
        for (auto& task : batch)
            task();
        std::lock_guard lock(self->mutex);
        // Checking for emptiness and clearing the flag share one lock, so a concurrent push is
        // either seen here or finds scheduled false and attaches a new source.
        if (self->tasks.empty() || self->stopped) {
            self->scheduled = false;
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    static void release(gpointer data) { delete static_cast<std::shared_ptr<Queue>*>(data); }
};

GlibMainThread::GlibMainThread(GMainContext* context)
    : context_(context != nullptr ? context : g_main_context_default())
    , main_id_(std::this_thread::get_id())
    , queue_(std::make_shared<Queue>()) {
    g_main_context_ref(context_);
    queue_->context = context_;
}

GlibMainThread::~GlibMainThread() {
    stop();
    g_main_context_unref(context_);
}

bool GlibMainThread::run_on_main(std::function<void()> task) {
    std::lock_guard lock(queue_->mutex);
    if (queue_->stopped)
        return false;
    queue_->tasks.push_back(std::move(task));
    if (!queue_->scheduled) {
        queue_->scheduled = true;
        GSource* source = g_idle_source_new();
        g_source_set_priority(source, G_PRIORITY_DEFAULT);
        // The source keeps the queue alive until GLib destroys it.
        g_source_set_callback(source, &Queue::drain, new std::shared_ptr<Queue>(queue_),
                              &Queue::release);
        g_source_attach(source, context_);
        g_source_unref(source);
    }
    return true;
}

bool GlibMainThread::is_main_thread() const {
    return std::this_thread::get_id() == main_id_;
}

void GlibMainThread::stop() {
    // Declared before the lock, so the dropped tasks are destroyed after the mutex is released and
    // their destructors may call back in.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(queue_->mutex);
    queue_->stopped = true;
    dropped.swap(queue_->tasks);
}

bool GlibMainThread::iterate_until(const std::function<bool()>& done,
                                   std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        // Wake at least every 10 ms so the deadline is honoured on an idle context.
        GSource* tick = g_timeout_source_new(10);
        g_source_set_callback(
            tick, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(tick, context_);
        g_main_context_iteration(context_, TRUE);
        g_source_destroy(tick);
        g_source_unref(tick);
    }
    return true;
}

}  // namespace zuno::core::platform::gtk
