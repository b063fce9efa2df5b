#pragma once
// One snapshot of the system's output devices: every device with a stereo 32-bit float
// configuration, sorted by name byte for byte, one entry per name.
#include <memory>
#include <vector>

#include "zuno/audio/output/audio_host.hpp"
#include "zuno/audio/track_spec.hpp"

namespace zuno::audio::device {

// Sorts the entries by name (stable; a prefix first) and merges each run of one name into its
// first entry, which keeps its own rates and is default when any of the run was.
std::vector<DeviceInfo> merge_device_entries(std::vector<DeviceInfo> entries);

// Never fails: an enumeration failure gives an empty list; a device whose name or
// configurations cannot be read, or that has no stereo float configuration, is left out.
std::vector<DeviceInfo> probe_output_devices(output::AudioHost& host);

// The engine's probe over `host`; the watcher holds a clone.
DeviceProbe make_device_probe(std::shared_ptr<output::AudioHost> host);

}  // namespace zuno::audio::device
