// The wire declaration of the About information.
#include "zuno/core/commands/app/app_info.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

using core::ipc::AppInfo;

// Describes how AppInfo is written on the wire. The names passed to field are subject to the camel
// case rule of rename_all, so a new member needs its own field entry here.
template <>
struct Declare<AppInfo> {
    static const auto& get() {
        // Built on the first call and kept for the program's life, which is why get can return a
        // reference.
        static const auto d =
            record<AppInfo>("AppInfo", "zuno_lib::ipc::app")
                .doc({"What the About section shows of the running build."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AppInfo::version, "version"),
                        field(&AppInfo::framework_version, "framework_version")
                            .doc({"The web view library's dotted version."}),
                        field(&AppInfo::profile, "profile").doc({"`release` or `debug`."}),
                        field(&AppInfo::os, "os"), field(&AppInfo::arch, "arch"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(AppInfo)

}  // namespace zuno::domain::wire
