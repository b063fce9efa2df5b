#pragma once
// The minisign check of the update manifest.
//
// The public key is minisign public-key text: a comment line, then a Base64 line of 42 bytes:
// "E" and "d" (or "D"), an 8-byte key id, the 32-byte Ed25519 key.
//
// The signature file is minisign signature text, four lines (each ending at "\n", a "\r" before
// it dropped): a comment; Base64 of 74 bytes ("ED", the key id, the 64-byte Ed25519 signature of
// the manifest's BLAKE2b-512 digest); "trusted comment: " and the comment; Base64 of the 64-byte
// global signature over the signature bytes followed by the comment exactly as written. The
// comment, trimmed only after that check, must be the manifest label. The legacy kind "Ed",
// which signs the raw bytes, is refused even when it verifies.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

namespace zuno::online {

inline constexpr std::size_t kManifestLabelLength = 20;

struct UpdatePublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
    friend bool operator==(const UpdatePublicKey&, const UpdatePublicKey&) = default;
};

// The key of minisign public-key text (trimmed, then its second line); nothing when it is
// empty or malformed.
std::optional<UpdatePublicKey> parse_update_public_key(std::string_view text);

// Why a signature file was refused; every reason is reported as the one signature code.
enum class SignatureFault : std::uint8_t {
    NotText,                 // not UTF-8
    Malformed,               // missing lines, bad Base64, wrong lengths, no trusted-comment prefix
    NotPrehashed,            // the legacy algorithm or an unknown one
    KeyIdDiffers,            // signed by another key
    SignatureInvalid,        // the manifest's signature does not verify
    GlobalSignatureInvalid,  // the trusted comment's signature does not verify
    LabelDiffers,            // the trusted comment is not the manifest label
};

// Applies every rule above, in that order, to the fetched bytes.
std::expected<void, SignatureFault> verify_update_signature(const UpdatePublicKey& key,
                                                            std::string_view label,
                                                            std::string_view signature_file,
                                                            std::string_view manifest);

}  // namespace zuno::online
