#pragma once
// The operating system's short name and the processor architecture this build runs on, as the
// About information and the crash report give them.
#include <string_view>

namespace zuno::core::ipc {

inline constexpr std::string_view kBuildOs = "linux";

#if defined(__x86_64__)
inline constexpr std::string_view kBuildArch = "x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view kBuildArch = "aarch64";
#else
inline constexpr std::string_view kBuildArch = "unknown";
#endif

}  // namespace zuno::core::ipc
