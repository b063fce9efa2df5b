#pragma once
// A decode thread wired to the real output callback, which a test thread drives in simulated
// time: it asks the callback only for frames the ring already holds (so nothing is padded
// with silence), can be held at a frame limit (it then still serves flushes and ramps, as a
// device holding its buffer would), and keeps everything it heard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "decode/decoder_state.hpp"
#include "output/data_callback.hpp"

namespace zuno::audio::testing {

using namespace std::chrono_literals;

class DecodeRig {
  public:
    explicit DecodeRig(std::uint32_t rate, decode::TrackOps ops = {}) : rate_(rate) {
        shared_->sample_rate = rate;
        shared_->paused = 1;
        auto [producer, consumer] = output::make_sample_ring(rate);
        auto [cmd_tx, cmd_rx] = make_channel<DecoderCommand>();
        auto [ev_tx, ev_rx] = make_channel<DecodeEvent>();
        commands = std::move(cmd_tx);
        events = std::move(ev_rx);
        callback_.emplace(std::move(consumer), shared_, rate);
        decode::DecodeThreadSetup setup{std::move(producer),
                                        std::move(cmd_rx),
                                        std::move(ev_tx),
                                        {},
                                        std::make_shared<AnalysisTap>(rate),
                                        shared_,
                                        rate,
                                        std::move(ops)};
        auto worker = decode::start_decode_thread(std::move(setup));
        EXPECT_TRUE(worker.has_value());
        if (worker) {
            worker_.emplace(std::move(*worker));
        }
        output_ = std::thread([this] { run_output(); });
    }

    ~DecodeRig() {
        (void)commands.send(decoder_commands::Shutdown{});
        stop_ = true;
        output_.join();
        if (worker_) {
            stop_audio_thread(std::move(*worker_), 5);
        }
    }

    DecodeRig(const DecodeRig&) = delete;
    DecodeRig& operator=(const DecodeRig&) = delete;

    void send(DecoderCommand command) { ASSERT_TRUE(commands.send(std::move(command))); }

    // The next event, or nothing within `limit`.
    std::optional<DecodeEvent> next_event(std::chrono::milliseconds limit = 5000ms) {
        auto got = events.recv_for(limit);
        if (!got) {
            return std::nullopt;
        }
        return std::move(*got);
    }

    // The next event, which must be a T; a placeholder after a recorded failure.
    template <class T>
    T expect_event(std::chrono::milliseconds limit = 5000ms) {
        auto placeholder = [] {
            if constexpr (std::is_default_constructible_v<T>) {
                return T{};
            } else {
                return T{AudioError(audio_errors::EngineStopped{})};
            }
        };
        auto event = next_event(limit);
        if (!event) {
            ADD_FAILURE() << "no event within the limit";
            return placeholder();
        }
        if (!std::holds_alternative<T>(*event)) {
            ADD_FAILURE() << "unexpected event, index " << event->index();
            return placeholder();
        }
        return std::get<T>(std::move(*event));
    }

    // The output stops asking for frames once it heard `frames` in all (none = no limit).
    void hold_at(std::optional<std::uint64_t> frames) {
        limit_ = frames ? *frames : std::numeric_limits<std::uint64_t>::max();
    }

    std::uint64_t heard_frames() const { return heard_frames_.load(); }

    // Waits until the output heard at least `frames`.
    bool wait_heard(std::uint64_t frames, std::chrono::milliseconds limit = 5000ms) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (heard_frames_.load() < frames) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(200us);
        }
        return true;
    }

    // Waits until the decode thread stopped for a full ring.
    bool wait_ring_full(std::chrono::milliseconds limit = 5000ms) {
        const std::size_t capacity = output::sample_ring_capacity(rate_);
        const auto until = std::chrono::steady_clock::now() + limit;
        while (callback_->ring.available() + 2049 <= capacity) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(200us);
        }
        return true;
    }

    std::vector<float> heard() {
        std::lock_guard lock(mutex_);
        return heard_;
    }

    OutputShared& shared() { return *shared_; }

    Sender<DecoderCommand> commands;
    Receiver<DecodeEvent> events;

  private:
    void run_output() {
        std::vector<float> buffer;
        while (!stop_) {
            const std::uint64_t heard = heard_frames_.load();
            const std::uint64_t allowed = limit_.load() > heard ? limit_.load() - heard : 0;
            // While paused the callback reads nothing: ask for no frames then.
            const std::uint64_t frames =
                shared_->paused.load() != 0
                    ? 0
                    : std::min<std::uint64_t>({callback_->ring.available() / 2, 512, allowed});
            buffer.assign(2 * frames, 0.0f);
            output::output_data_callback(*callback_, buffer, std::nullopt);
            if (frames == 0) {
                std::this_thread::sleep_for(100us);
                continue;
            }
            std::lock_guard lock(mutex_);
            heard_.insert(heard_.end(), buffer.begin(), buffer.end());
            heard_frames_ += frames;
        }
    }

    std::uint32_t rate_;
    std::shared_ptr<OutputShared> shared_ = std::make_shared<OutputShared>();
    std::optional<output::CallbackState> callback_;
    std::optional<AudioWorker> worker_;
    std::thread output_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> limit_{std::numeric_limits<std::uint64_t>::max()};
    std::atomic<std::uint64_t> heard_frames_{0};
    std::mutex mutex_;
    std::vector<float> heard_;
};

}  // namespace zuno::audio::testing
