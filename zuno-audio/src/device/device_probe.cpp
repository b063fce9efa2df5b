/*
 * Builds the device list by asking the host for its devices, filtering them by configuration and
 * passing the rest through the merge. The host is queried afresh on each probe and nothing is
 * cached between calls. make_device_probe packs this into a shared callable that also keeps the
 * host alive.
 */
#include "device/device_probe.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace zuno::audio::device {

std::vector<DeviceInfo> merge_device_entries(std::vector<DeviceInfo> entries) {
    // std::string compares as unsigned bytes through char_traits<char>::compare (memcmp).
    std::ranges::stable_sort(entries, {}, &DeviceInfo::name);
    std::vector<DeviceInfo> merged;
    merged.reserve(entries.size());
    for (auto& entry : entries) {
        if (!merged.empty() && merged.back().name == entry.name) {
            merged.back().is_default |= entry.is_default;
            continue;
        }
        merged.push_back(std::move(entry));
    }
    return merged;
}

std::vector<DeviceInfo> probe_output_devices(output::AudioHost& host) {
    // Stays empty when the default device or its name cannot be read; the list is still built,
    // with no entry marked as default.
    std::optional<std::string> default_name;
    if (auto device = host.default_output_device()) {
        if (auto name = device->name()) {
            default_name = std::move(*name);
        }
    }
    auto devices = host.output_devices();
    if (!devices) {
        return {};
    }
    std::vector<DeviceInfo> entries;
    for (const auto& device : *devices) {
        auto name = device->name();
        if (!name) {
            continue;
        }
        auto configs = device->supported_output_configs();
        if (!configs) {
            continue;
        }
        DeviceInfo info;
        for (const auto& config : *configs) {
            if (config.channels == 2 && config.format == output::SampleFormat::F32) {
                // A device may offer several matching configurations, and each adds its own rates.
                info.rates.push_back(config.rates);
            }
        }
        if (info.rates.empty()) {
            continue;
        }
        // Compared before the name is moved out on the next line.
        info.is_default = default_name && *default_name == *name ? 1 : 0;
        info.name = std::move(*name);
        entries.push_back(std::move(info));
    }
    return merge_device_entries(std::move(entries));
}

DeviceProbe make_device_probe(std::shared_ptr<output::AudioHost> host) {
    return std::make_shared<const std::function<std::vector<DeviceInfo>()>>(
        [host = std::move(host)] { return probe_output_devices(*host); });
}

}  // namespace zuno::audio::device
