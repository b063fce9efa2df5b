// The shell under a real web view (needs an X display; scripts/bench provides one):
// - the round trip of a no-op `invoke` from the page, back to back (goal: p95 under 1 ms);
// - the cost of a 60 frames-per-second channel stream of 569-byte frames, in CPU time of this
//   process and of the web view's helper processes, and the frames lost.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/web_shell.hpp"
#include "platform/gtk/glib_main_thread.hpp"

// Declared at global scope on purpose: inside the unnamed namespace below it would name a
// different function with internal linkage, and the link would fail.
const zuno::core::assets::AssetTable& zuno_test_page_assets();

namespace {

using namespace zuno::core;
using Clock = std::chrono::steady_clock;

// Called by each benchmark before it makes a shell, since GTK must be initialised before a window
// exists. gtk_init_check reports a failure where gtk_init would end the program, so the benchmark
// can be skipped instead.
bool have_display() {
    return std::getenv("DISPLAY") != nullptr && gtk_init_check(nullptr, nullptr);
}

platform::gtk::GlibMainThread& main_thread() {
    static platform::gtk::GlibMainThread main;
    return main;
}

// Wraps the benchmark's own transport: the "scenario" command is answered here with the scenario's
// name, which tells the loaded page what to run, and the other commands go on to `extra`.
std::unique_ptr<app::WebShell> make_shell(const std::string& scenario, app::InvokeTransport extra) {
    app::ShellOptions options;
    options.assets = &zuno_test_page_assets();
    options.transport = [scenario, extra](std::string command, nlohmann::json args,
                                          std::string label, app::InvokeReply reply) {
        if (command == "scenario") {
            reply({true, nlohmann::json({{"name", scenario}}).dump()});
            return;
        }
        extra(std::move(command), std::move(args), std::move(label), std::move(reply));
    };
    auto shell = app::WebShell::create(main_thread(), std::move(options));
    if (!shell)
        return nullptr;
    (*shell)->load("/shell_test.html");
    return std::move(*shell);
}

// Takes the samples by value, so the caller's order survives the sort. The index rounds down: for
// 200 samples and p = 0.95 it is 0.95 * 199 = 189.05, so 189. The empty check comes first because
// size() - 1 would wrap around.
double percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    auto index = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
    return samples[index];
}

// CPU seconds of the direct children (the web view's web and network processes).
double children_cpu_seconds() {
    double total = 0;
    const auto self = std::to_string(::getpid());
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    // /proc also lists entries that are not processes, and a process can end between the listing
    // and the read. In both cases no line is read and the entry is skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        // The process name stands in parentheses and may itself hold spaces or a ')', so the
        // fields are counted from the last one.
        auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid != self)
            continue;
        std::string skip;
        for (int i = 0; i < 9; ++i)
            rest >> skip;  // fields 6 to 14: up to utime
        // State is field 3 and the parent's id field 4; the nine skipped words are fields 5 to 13,
        // which leaves utime (14) and stime (15) next in the stream. Both are in clock ticks: 150
        // + 50 at 100 ticks per second adds 2 seconds.
        double utime = 0, stime = 0;
        rest >> utime >> stime;
        total += (utime + stime) / ticks;
    }
    return total;
}

// User plus system time of all threads of this process, the frame sender included; the child
// processes are not in it.
double self_cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_InvokeRoundTripFromPage(benchmark::State& state) {
    if (!have_display()) {
        state.SkipWithError("needs an X display");
        return;
    }
    std::atomic<std::uint64_t> arrivals{0};
    std::vector<double> gaps_us;
    Clock::time_point last{};
    // The transport writes to the locals above by reference. They are declared before the shell,
    // so they outlive it.
    auto shell = make_shell("round_trips", [&](std::string command, nlohmann::json, std::string,
                                               app::InvokeReply reply) {
        if (command == "noop") {
            auto now = Clock::now();
            // The first arrival has no earlier one to measure from, and this test also keeps that
            // gap out. The count is raised afterwards, so the first gap stored is that of the
            // 102nd arrival.
            if (arrivals > 100) {  // past the page's warm-up
                gaps_us.push_back(std::chrono::duration<double, std::micro>(now - last).count());
            }
            last = now;
            ++arrivals;
        }
        // Every command gets an answer, so the page can go on to its next call.
        reply({true, "null"});
    });
    auto& main = main_thread();
    main.iterate_until([&] { return arrivals > 200; }, std::chrono::seconds(20));
    // Drops the gaps stored while waiting for the loop to start; the percentiles then cover the
    // loop alone.
    gaps_us.clear();
    for (auto _ : state) {
        // An iteration lasts until at least one more call has arrived, and several may arrive in
        // it. The round-trip figures therefore come from the gaps between arrivals, not from the
        // time per iteration.
        auto before = arrivals.load();
        main.iterate_until([&] { return arrivals > before; }, std::chrono::seconds(5));
    }
    state.counters["p50_us"] = percentile(gaps_us, 0.50);
    state.counters["p95_us"] = percentile(gaps_us, 0.95);
    state.counters["p99_us"] = percentile(gaps_us, 0.99);
    shell.reset();
    // The condition is never true, so the main loop runs for the full 100 ms and can finish work
    // left by the shell's destruction.
    main.iterate_until([] { return false; }, std::chrono::milliseconds(100));
}
BENCHMARK(BM_InvokeRoundTripFromPage)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ChannelStream60Fps(benchmark::State& state) {
    if (!have_display()) {
        state.SkipWithError("needs an X display");
        return;
    }
    constexpr int seconds = 3;
    constexpr int frames = 60 * seconds;
    // -1 means that the page has not opened its channel yet; frames are sent only after the wait
    // below.
    std::atomic<int> channel{-1};
    std::atomic<int> received{0};
    auto shell = make_shell("channel_sink", [&](std::string command, nlohmann::json args,
                                                std::string, app::InvokeReply reply) {
        if (command == "sink_open") {
            // The channel comes as text: the first twelve characters are dropped and the rest is
            // read as its number.
            channel = std::stoi(args.at("channel").get<std::string>().substr(12));
        } else if (command == "sink_count") {
            // The page sends its own running count, so the value is stored, not added.
            received = args.at("received").get<int>();
        }
        reply({true, "null"});
    });
    auto& main = main_thread();
    main.iterate_until([&] { return channel >= 0; }, std::chrono::seconds(20));
    for (auto _ : state) {
        received = 0;
        const int start_count = received;
        const double self_before = self_cpu_seconds();
        const double children_before = children_cpu_seconds();
        // Sends from a second thread because this one has to keep the main loop turning for the
        // frames to be delivered.
        std::jthread sender([&] {
            auto next = Clock::now();
            for (int i = 0; i < frames; ++i) {
                shell->send_frame(static_cast<std::uint32_t>(channel.load()),
                                  std::vector<std::uint8_t>(569, static_cast<std::uint8_t>(i)));
                // Each deadline is counted from the one before, not from the time of waking, so a
                // late wake-up shortens the next sleep and the rate holds: 180 steps of 16,667 us
                // make 3.00006 s.
                next += std::chrono::microseconds(16'667);
                std::this_thread::sleep_until(next);
            }
        });
        // Lost frames would keep the count below 180 for good; the limit of 3 + 10 seconds ends
        // the wait.
        main.iterate_until([&] { return received - start_count >= frames; },
                           std::chrono::seconds(seconds + 10));
        // Joined before the CPU times are read, so the sender's whole work is counted.
        sender.join();
        const double self_cpu = self_cpu_seconds() - self_before;
        const double children_cpu = children_cpu_seconds() - children_before;
        state.counters["lost_frames"] = frames - (received - start_count);
        // The divisor is the planned 3 seconds, not the time the wait took: 0.06 s of CPU gives 2
        // percent of one core, and 333 us for each of the 180 frames.
        state.counters["core_cpu_percent"] = 100.0 * self_cpu / seconds;
        state.counters["web_view_cpu_percent"] = 100.0 * children_cpu / seconds;
        state.counters["core_us_per_frame"] = 1e6 * self_cpu / frames;
    }
    shell.reset();
    main.iterate_until([] { return false; }, std::chrono::milliseconds(100));
}
BENCHMARK(BM_ChannelStream60Fps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
