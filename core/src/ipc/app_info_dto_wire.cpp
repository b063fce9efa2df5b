// The wire declaration of the About information.
#include "zuno/core/ipc/app_info_dto.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

using core::ipc::AppInfoDto;

template <>
struct Declare<AppInfoDto> {
    static const auto& get() {
        static const auto d =
            record<AppInfoDto>("AppInfoDto", "zuno_lib::ipc::app")
                .doc({"What the About screen shows. Nothing in it identifies the user or the "
                      "machine beyond the platform family and the processor architecture."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AppInfoDto::version, "version").doc({"The program's own version."}),
                        field(&AppInfoDto::framework_version, "framework_version")
                            .doc({"The web view library's dotted version."}),
                        field(&AppInfoDto::profile, "profile").doc({"`release` or `debug`."}),
                        field(&AppInfoDto::os, "os")
                            .doc({"The operating system family of the build, such as `linux`."}),
                        field(&AppInfoDto::arch, "arch")
                            .doc({"The processor architecture of the build, such as `x86_64`."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(AppInfoDto)

}  // namespace zuno::domain::wire
