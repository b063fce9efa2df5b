/*
 * Simulates an audio host whose devices follow specs and whose streams run only when told to. A
 * device copies its spec, builds a FakeStream and records it with the host, then gives the caller
 * a handle to it. The stream is thus shared: the handle starts and drops it, while the host's list
 * lets a test render it or make it fail. Host and stream each guard their changing state with
 * their own mutex.
 */
#include "output/fake_audio_host.hpp"

#include <utility>

namespace zuno::audio::output {
namespace {

SourceError fake_error(std::string message) {
    return SourceError{"fake", -1, std::move(message), nullptr};
}

class FakeStreamHandle final : public HostStream {
  public:
    explicit FakeStreamHandle(std::shared_ptr<FakeStream> stream) : stream_(std::move(stream)) {}
    // Destroying the handle drops the stream, but the object lives on in the host's list, where
    // dropped() can still be checked.
    ~FakeStreamHandle() override { stream_->drop(); }

    std::expected<void, SourceError> play() override {
        stream_->start();
        return {};
    }

  private:
    std::shared_ptr<FakeStream> stream_;
};

// Never calls start(), so the stream stays not running and render() returns nothing. It is still
// marked dropped when the handle goes.
class FailingStartHandle final : public HostStream {
  public:
    explicit FailingStartHandle(std::shared_ptr<FakeStream> stream) : stream_(std::move(stream)) {}
    ~FailingStartHandle() override { stream_->drop(); }
    std::expected<void, SourceError> play() override {
        return std::unexpected(fake_error("the stream could not start"));
    }

  private:
    std::shared_ptr<FakeStream> stream_;
};

class FakeDevice final : public HostDevice {
  public:
    // The weak pointer keeps a device from prolonging the host's life. Since the spec is a copy, a
    // later set_devices() does not change devices already handed out.
    FakeDevice(FakeDeviceSpec spec, std::weak_ptr<FakeAudioHost> host)
        : spec_(std::move(spec)), host_(std::move(host)) {}

    std::expected<std::string, SourceError> name() const override {
        if (spec_.name_fails) {
            return std::unexpected(fake_error("the name could not be read"));
        }
        return spec_.name;
    }

    std::expected<std::vector<OutputConfigRange>, SourceError> supported_output_configs()
        const override {
        if (spec_.configs_fail) {
            return std::unexpected(fake_error("the configurations could not be listed"));
        }
        return spec_.configs;
    }

    std::optional<std::uint32_t> default_output_rate() const override { return spec_.default_rate; }

    std::expected<std::unique_ptr<HostStream>, SourceError> build_output_stream(
        const StreamConfig& config, DataCallback data, ErrorCallback error) override {
        // A failed build leaves no trace in the host's list, whereas a stream that fails to start
        // is recorded below before its handle is returned.
        if (spec_.build_fails) {
            return std::unexpected(fake_error("the stream could not be built"));
        }
        auto stream =
            std::make_shared<FakeStream>(spec_.name, config, std::move(data), std::move(error));
        if (auto host = host_.lock()) {
            host->record_stream(stream);
        }
        if (spec_.start_fails) {
            return std::make_unique<FailingStartHandle>(std::move(stream));
        }
        return std::make_unique<FakeStreamHandle>(std::move(stream));
    }

  private:
    FakeDeviceSpec spec_;
    std::weak_ptr<FakeAudioHost> host_;
};

}  // namespace

OutputConfigRange stereo_float_config(std::uint32_t min, std::uint32_t max,
                                      std::optional<BufferRange> buffer) {
    return OutputConfigRange{2, SampleFormat::F32, RateRange{min, max}, buffer};
}

FakeStream::FakeStream(std::string device_name, StreamConfig config, DataCallback data,
                       ErrorCallback error)
    : device_name_(std::move(device_name))
    , config_(config)
    , data_(std::move(data))
    , error_(std::move(error)) {}

bool FakeStream::running() const {
    std::lock_guard lock(mutex_);
    return started_ && !failed_ && !dropped_;
}

bool FakeStream::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::vector<float> FakeStream::render(std::size_t frames, std::optional<CallbackTiming> timing) {
    // The lock is held during the data callback, so a drop from another thread waits for it. The
    // callback must not call this stream's locking methods, as the mutex is not recursive.
    std::lock_guard lock(mutex_);
    if (!started_ || failed_ || dropped_) {
        return {};
    }
    // One float per frame and channel: 480 stereo frames make 960. Samples the callback does not
    // write come back as -7, so a test can tell them from silence.
    std::vector<float> buffer(frames * config_.channels, -7.0f);
    data_(buffer, timing);
    return buffer;
}

void FakeStream::fail(const std::string& message) {
    // The callback is copied under the lock but called after its release, so it may query or drop
    // this stream without a deadlock. Only the first failure is reported, and none after a drop.
    ErrorCallback error;
    {
        std::lock_guard lock(mutex_);
        if (failed_ || dropped_) {
            return;
        }
        failed_ = true;
        error = error_;
    }
    if (error) {
        error(fake_error(message));
    }
}

void FakeStream::start() {
    std::lock_guard lock(mutex_);
    started_ = true;
}

void FakeStream::drop() {
    // Waits for a render in progress, like stopping a render thread; the callback's state
    // (the ring's consumer end) is released here.
    DataCallback data;
    // Both locals are declared outside the locked block, so the callbacks and all they own are
    // destroyed after the mutex is released. A second drop finds them null and changes nothing.
    ErrorCallback error;
    {
        std::lock_guard lock(mutex_);
        dropped_ = true;
        data = std::move(data_);
        error = std::move(error_);
        data_ = nullptr;
        error_ = nullptr;
    }
}

void FakeAudioHost::set_devices(std::vector<FakeDeviceSpec> devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

void FakeAudioHost::set_enumeration_fails(bool fails) {
    std::lock_guard lock(mutex_);
    enumeration_fails_ = fails;
}

std::vector<std::shared_ptr<FakeStream>> FakeAudioHost::streams() const {
    std::lock_guard lock(mutex_);
    return streams_;
}

std::shared_ptr<FakeStream> FakeAudioHost::last_stream() const {
    std::lock_guard lock(mutex_);
    return streams_.empty() ? nullptr : streams_.back();
}

void FakeAudioHost::record_stream(std::shared_ptr<FakeStream> stream) {
    std::lock_guard lock(mutex_);
    // Entries are never removed, so the list also holds dropped and failed streams.
    streams_.push_back(std::move(stream));
}

std::unique_ptr<HostDevice> FakeAudioHost::default_output_device() {
    std::lock_guard lock(mutex_);
    // The first spec marked as default wins, and null means there is none. The enumeration failure
    // switch has no effect here, so a test can break the listing alone.
    for (const auto& spec : devices_) {
        if (spec.is_default) {
            return std::make_unique<FakeDevice>(spec, weak_from_this());
        }
    }
    return nullptr;
}

std::expected<std::vector<std::unique_ptr<HostDevice>>, SourceError>
FakeAudioHost::output_devices() {
    std::lock_guard lock(mutex_);
    if (enumeration_fails_) {
        return std::unexpected(fake_error("the devices could not be listed"));
    }
    std::vector<std::unique_ptr<HostDevice>> devices;
    for (const auto& spec : devices_) {
        devices.push_back(std::make_unique<FakeDevice>(spec, weak_from_this()));
    }
    // An empty list is a success, not an error.
    return devices;
}

}  // namespace zuno::audio::output
