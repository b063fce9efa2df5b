#pragma once
// The update manifest (latest.json), read only after its signature was verified.
//
// An object: "schema" (the integer 1), "version" (trimmed, a semantic version without build
// metadata), "date" (text or null; cleaned to 32 characters, empty meaning none), "notes"
// (text; normalised to 8,000 characters), "files" (platform key -> {"name", "size", "sha256"}).
// Unknown keys are ignored, a key given twice is refused, the text may nest no deeper than the
// readers of online answers allow. Each known platform's file must carry the name its
// installer has for that version, a size of 1 to 64 MiB and a digest of 64 hexadecimal digits
// (trimmed); other platform keys are ignored. The first failing rule refuses the whole manifest.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "zuno/online/update/update_offer.hpp"

namespace zuno::online {

inline constexpr std::uint64_t kMaxUpdateFileBytes = 67'108'864;
inline constexpr std::size_t kManifestDateBudget = 32;
inline constexpr std::size_t kManifestNotesBudget = 8'000;

// The file name each known platform's installer carries for `version` (its canonical text).
std::string windows_installer_name(const SemanticVersion& version);
std::string debian_package_name(const SemanticVersion& version);

// The offer, or the first rule the manifest breaks, as text for the log.
std::expected<UpdateOffer, std::string> deserialize_manifest_doc(std::string_view manifest);

}  // namespace zuno::online
