#pragma once
// The About information `get_app_info` answers: the program's version, the web view library's
// version, the build profile and the system the build runs on, all fixed by the build.
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {

struct AppInfoDto {
    std::string version;
    std::string framework_version;  // the web view library's dotted version
    std::string profile;            // "release" or "debug"
    std::string os;                 // `kBuildOs`
    std::string arch;               // `kBuildArch`
    bool operator==(const AppInfoDto&) const = default;
};

}  // namespace zuno::core::ipc

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(core::ipc::AppInfoDto);

}  // namespace zuno::domain::wire
