// The wire declaration of a library root.
#include "zuno/domain/root_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<RootDto> {
    static const auto& get() {
        // The unit is part of the names, so the times travel as "addedAtMs" and "lastScanAtMs".
        // Excludes are relative, which means they need the path to make sense: with the root
        // /music, the entry "live/demos" stands for /music/live/demos. enabled and status are
        // separate, so a root can be enabled and offline at once.
        static const auto d =
            record<RootDto>("RootDto", "zuno_lib::ipc::library")
                .rename_all(Rename::CamelCase)
                .fields(field(&RootDto::id, "id"), field(&RootDto::path, "path"),
                        field(&RootDto::enabled, "enabled"),
                        field(&RootDto::status, "status")
                            .doc({"`ok`, or `offline` when the folder is missing or not a folder "
                                  "(unplugged drive)."}),
                        field(&RootDto::added_at_ms, "added_at_ms"),
                        field(&RootDto::last_scan_at_ms, "last_scan_at_ms"),
                        field(&RootDto::track_count, "track_count"),
                        field(&RootDto::excludes, "excludes")
                            .doc({"Excluded folders, relative to the root, `/`-separated."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(RootDto)

}  // namespace zuno::domain::wire
