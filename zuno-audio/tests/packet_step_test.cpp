// The packet step's triage and the limits on undecodable packets, through a fake reader.
#include <gtest/gtest.h>

#include <deque>

#include "decode/packet_step.hpp"
#include "decode/track_decoder.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio::decode {
namespace {

using Kind = RawStep::Kind;

// Stands in for the real reader with a queue of scripted results. Tests push steps in order, and
// each call of the stepper takes the front one, so a test decides exactly what the triage sees and
// when.
class FakeReader : public RawPacketReader {
  public:
    // Queues the same result `count` times. A Buffer step is stereo with zero frames, since these
    // tests need a packet that counts as decoded, not its samples. `bad_frames` is the length a
    // corrupt packet would have had.
    void push(Kind kind, std::size_t count = 1, std::uint64_t bad_frames = 0) {
        for (std::size_t i = 0; i < count; ++i) {
            RawStep s;
            s.kind = kind;
            s.bad_frames = bad_frames;
            if (kind == Kind::Buffer) {
                s.buffer.channels = 2;
                s.buffer.frames = 0;
            }
            steps_.push_back(s);
        }
    }
    RawStep step() override {
        // An empty queue yields a default step rather than undefined behaviour from front(). The
        // tests take no more steps than they pushed, so none relies on it.
        if (steps_.empty()) {
            return RawStep{};
        }
        RawStep s = steps_.front();
        steps_.pop_front();
        return s;
    }

  private:
    std::deque<RawStep> steps_;
};

// Runs the stepper until the reader is empty; returns the error of the first failing step.
std::optional<AudioError> drain(PacketStepper& stepper, std::size_t steps) {
    // The loop is bounded by `steps`, not by the reader, so callers pass the number of packets
    // they queued.
    for (std::size_t i = 0; i < steps; ++i) {
        auto r = stepper.next_packet();
        if (!r) {
            return r.error();
        }
    }
    return std::nullopt;
}

TEST(PacketStep, LimitsOnUndecodablePackets) {
    using Run = std::pair<Kind, std::size_t>;
    // good, bad, good, bad, ...: the share never passes half while it is judged.
    auto alternate = [](std::size_t pairs) {
        std::vector<Run> runs;
        for (std::size_t i = 0; i < pairs; ++i) {
            runs.push_back({Kind::Buffer, 1});
            runs.push_back({Kind::BadPacket, 1});
        }
        return runs;
    };
    struct Case {
        std::vector<Run> runs;
        std::size_t fails_at;  // step number of the failure, 0 = none
        const char* reason;
    };
    // 1000 pairs give 2000 packets, 1000 of them bad, with never more than one bad in a row, so
    // only the share can make this fail.
    const std::vector<Run> half = alternate(1000);
    std::vector<Run> half_and_one = half;
    half_and_one.push_back({Kind::BadPacket, 1});
    // The good packets between the two blocks break the run at 450, below the limit of 500. That
    // leaves the share as the only possible cause of failure: 900 of 999 is far over half, but it
    // is not judged until 1000 packets have been seen.
    const std::vector<Run> share = {
        {Kind::BadPacket, 450}, {Kind::Buffer, 50}, {Kind::BadPacket, 450}, {Kind::Buffer, 49}};
    std::vector<Run> share_and_one = share;
    share_and_one.push_back({Kind::BadPacket, 1});
    const Case cases[] = {
        {{{Kind::BadPacket, 500}, {Kind::Buffer, 1}}, 0, "500 in a row, then a good one, play on"},
        {{{Kind::BadPacket, 501}}, 501, "the 501st in a row fails"},
        {share, 0, "999 seen, 900 bad, runs of 450: not judged before 1000"},
        {share_and_one, 1000, "the 1000th, bad too: 901 of 1000 fails"},
        {half, 0, "2000 seen, 1000 bad: exactly half plays on"},
        {half_and_one, 2001, "2001 seen, 1001 bad: more than half fails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        FakeReader reader;
        PacketCounters counters;
        std::uint64_t skip = 0;
        // The stepper works on the caller's counters and skip count, which the tests read after
        // each step. All three objects are declared before it so that they outlive it.
        PacketStepper stepper(reader, counters, skip);
        std::size_t steps = 0;
        for (const auto& [kind, count] : c.runs) {
            reader.push(kind, count);
            steps += count;
        }
        std::size_t failed_at = 0;
        // Counting from 1 makes the step number comparable with `fails_at` and leaves 0 free for
        // "no failure".
        for (std::size_t i = 1; i <= steps; ++i) {
            auto r = stepper.next_packet();
            if (!r) {
                EXPECT_TRUE(r.error().is<audio_errors::TooManyDecodeErrors>());
                failed_at = i;
                break;
            }
        }
        EXPECT_EQ(failed_at, c.fails_at);
        // Only a list that ends in a good packet must leave the run at 0; the half-and-half case
        // ends in a bad one.
        if (c.fails_at == 0 && c.runs.back().first == Kind::Buffer) {
            EXPECT_EQ(counters.bad_in_a_row, 0u) << "a decoded packet ends the run";
        }
    }
}

TEST(PacketStep, SeekResetsTheJudgementButNotTheSkipCount) {
    FakeReader reader;
    PacketCounters counters;
    std::uint64_t skip = 0;
    PacketStepper stepper(reader, counters, skip);
    reader.push(Kind::BadPacket, 400);
    ASSERT_FALSE(drain(stepper, 400).has_value());
    // The reset clears what the limits are judged by. The total of skipped packets stays, because
    // log_skipped_packets reports it when the track closes.
    counters.reset_after_seek();
    EXPECT_EQ(counters.packets_seen, 0u);
    EXPECT_EQ(counters.bad_in_a_row, 0u);
    EXPECT_EQ(counters.skipped_packets, 400u);
    // 500 is the longest run allowed, so this passes only if the count really restarted at 0. It
    // also stays below the 1000 packets from which the share is judged.
    reader.push(Kind::BadPacket, 500);  // 900 in a row without the reset
    EXPECT_FALSE(drain(stepper, 500).has_value());
}

TEST(PacketStep, TriageOfReaderResults) {
    struct Case {
        Kind kind;
        chain::PacketStepKind step;  // when it does not fail
        int fails;                   // 0 no, 1 Read, 2 Decode
        const char* reason;
    };
    const Case cases[] = {
        {Kind::Buffer, chain::PacketStepKind::Audio, 0, "decoded audio goes on"},
        {Kind::Decoded, chain::PacketStepKind::Nothing, 0, "codec delay: nothing yet"},
        {Kind::OtherTrack, chain::PacketStepKind::Nothing, 0, "another stream's packet"},
        {Kind::EndOfStream, chain::PacketStepKind::EndOfStream, 0, "end, also a truncated file"},
        {Kind::BadPacket, chain::PacketStepKind::Nothing, 0, "a corrupt packet is skipped"},
        {Kind::ReadError, chain::PacketStepKind::Nothing, 1, "I/O errors fail with Read"},
        {Kind::OtherError, chain::PacketStepKind::Nothing, 2, "other errors fail with Decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        FakeReader reader;
        PacketCounters counters;
        std::uint64_t skip = 0;
        PacketStepper stepper(reader, counters, skip);
        reader.push(c.kind);
        auto r = stepper.next_packet();
        if (c.fails) {
            ASSERT_FALSE(r.has_value());
            // The error is told apart by its index, 11 for Read and 12 for Decode, so these
            // numbers must follow if the order of the error's alternatives changes.
            EXPECT_EQ(r.error().index(), c.fails == 1 ? 11u : 12u);
        } else {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->kind, c.step);
        }
        // Only packets that went to the decoder count towards the share, good or bad. Read errors
        // and other errors leave the counter alone as well.
        EXPECT_EQ(counters.packets_seen,
                  c.kind == Kind::Buffer || c.kind == Kind::Decoded || c.kind == Kind::BadPacket
                      ? 1u
                      : 0u)
            << "other streams and ends are not counted";
    }
}

TEST(PacketStep, CorruptPacketTakesItsFramesOffThePendingSkip) {
    FakeReader reader;
    PacketCounters counters;
    std::uint64_t skip = 2000;
    PacketStepper stepper(reader, counters, skip);
    reader.push(Kind::BadPacket, 1, 1152);
    ASSERT_TRUE(stepper.next_packet().has_value());
    // 2000 - 1152 = 848: the lost packet's frames would have been skipped anyway, so skipping them
    // again would cut into good audio.
    EXPECT_EQ(skip, 848u);
    // Now 1152 is more than the 848 left. The count is unsigned, so a plain subtraction would wrap
    // to a huge skip.
    reader.push(Kind::BadPacket, 1, 1152);
    ASSERT_TRUE(stepper.next_packet().has_value());
    EXPECT_EQ(skip, 0u) << "never below 0";
}

TEST(PacketStep, SkippedPacketsAreLoggedOnceAtTheClose) {
    // Installed before the first log call, so that it catches the records of both calls below.
    zuno::testing::ScopedRecordingSink sink;
    TrackDecoder track;
    log_skipped_packets(track);
    EXPECT_TRUE(sink->records().empty()) << "nothing skipped: nothing logged";
    track.counters.skipped_packets = 3;
    log_skipped_packets(track);
    const auto records = sink->records();
    // One record after two calls also confirms that the first call, with a count of 0, added
    // nothing.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    EXPECT_EQ(records[0].message, "skipped undecodable packets");
    // std::get throws if the field holds another type, so this checks that the count is logged as
    // a 64-bit unsigned number as well as its value.
    EXPECT_EQ(std::get<std::uint64_t>(records[0].fields.at(0).value), 3u);
}

}  // namespace
}  // namespace zuno::audio::decode
