#pragma once
// Small vocabulary of the events the core sends: the stage of a library scan.
#include <cstdint>

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {

enum class ScanPhase : std::uint8_t { Walking, Reading, Saving };

}  // namespace zuno::domain

template <>
struct zuno::domain::wire::Declare<zuno::domain::ScanPhase> {
    static const auto& get() {
        static const auto d =
            choice<ScanPhase>("ScanPhase", "zuno_domain::events")
                .doc({"Which stage of a scan is reporting."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(ScanPhase::Walking, "Walking").doc({"Listing the files of the root."}),
                    variant(ScanPhase::Reading, "Reading")
                        .doc({"Reading the tags of new and changed files."}),
                    variant(ScanPhase::Saving, "Saving")
                        .doc({"Writing what was read to the database."}),
                });
        return d;
    }
};
