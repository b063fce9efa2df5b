/*
 * Reads an update public key and checks a manifest against a signature file in the minisign
 * format. Two Ed25519 signatures are checked with the same key: one over the manifest's BLAKE2b
 * hash, the other over that first signature joined with the comment. The label is compared last,
 * once the comment it is read from has been verified.
 */
#include "zuno/online/update/update_signature.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "lib/sodium/sodium.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::online {
namespace {

// Two algorithm letters, an 8-byte key id and a 32-byte key make 42 bytes; with a 64-byte
// signature in place of the key it is 74.
constexpr std::size_t kPublicKeyBytes = 42;
constexpr std::size_t kSignatureLineBytes = 74;
constexpr std::size_t kGlobalSignatureBytes = 64;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// The first `count` lines of `text`: each ends at "\n" (the last may end at the text's end), a
// "\r" before the "\n" is dropped. Fewer when the text has fewer.
std::vector<std::string_view> first_lines(std::string_view text, std::size_t count) {
    std::vector<std::string_view> lines;
    // A final line break adds no empty line: "a\nb\n" gives "a" and "b". The views point into the
    // caller's text.
    while (lines.size() < count && !text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<UpdatePublicKey> parse_update_public_key(std::string_view text) {
    // The first line is a comment and is not examined; the key is on the second. Trimming lets
    // blank lines around the text pass.
    const auto lines = first_lines(domain::text::trim_white_space(text), 2);
    if (lines.size() < 2) {
        return std::nullopt;
    }
    const auto decoded = sodium::decode_base64(lines[1]);
    // The size is tested first, so the reads and the copies from offsets 2 and 10 stay within the
    // decoded bytes.
    if (!decoded || decoded->size() != kPublicKeyBytes || (*decoded)[0] != 'E' ||
        ((*decoded)[1] != 'd' && (*decoded)[1] != 'D')) {
        return std::nullopt;
    }
    UpdatePublicKey key;
    std::copy_n(decoded->begin() + 2, key.key_id.size(), key.key_id.begin());
    std::copy_n(decoded->begin() + 10, key.key.size(), key.key.begin());
    return key;
}

std::expected<void, SignatureFault> verify_update_signature(const UpdatePublicKey& key,
                                                            std::string_view label,
                                                            std::string_view signature_file,
                                                            std::string_view manifest) {
    if (!domain::text::is_valid_utf8(signature_file)) {
        return std::unexpected(SignatureFault::NotText);
    }
    const auto lines = first_lines(signature_file, 4);
    if (lines.size() < 2) {
        return std::unexpected(SignatureFault::Malformed);
    }
    const auto signature = sodium::decode_base64(lines[1]);
    if (!signature || signature->size() != kSignatureLineBytes) {
        return std::unexpected(SignatureFault::Malformed);
    }
    if (lines.size() < 4 || !lines[2].starts_with(kTrustedPrefix)) {
        return std::unexpected(SignatureFault::Malformed);
    }
    const std::string_view trusted_comment = lines[2].substr(kTrustedPrefix.size());
    const auto global = sodium::decode_base64(lines[3]);
    if (!global || global->size() != kGlobalSignatureBytes) {
        return std::unexpected(SignatureFault::Malformed);
    }

    const auto signature_bytes = std::span(*signature);
    // The id only selects the error: a signature by another key is reported as such instead of as
    // an invalid one. It proves nothing by itself.
    if (!std::equal(key.key_id.begin(), key.key_id.end(), signature_bytes.begin() + 2)) {
        return std::unexpected(SignatureFault::KeyIdDiffers);
    }
    // "ED" marks a signature over the hash of the content, "Ed" one over the content itself. Only
    // the first kind is accepted, since the check below hashes the manifest.
    if ((*signature)[0] != 'E' || (*signature)[1] != 'D') {
        return std::unexpected(SignatureFault::NotPrehashed);
    }

    // Skips the letters and the key id, 2 + 8 bytes, leaving the 64 bytes of the signature.
    const auto ed25519 = signature_bytes.subspan<10, sodium::kEd25519SignatureBytes>();
    const auto digest = sodium::blake2b_512(bytes_of(manifest));
    if (!digest || !sodium::ed25519_verify(ed25519, *digest, key.key)) {
        return std::unexpected(SignatureFault::SignatureInvalid);
    }

    // The global signature covers the comment exactly as written, blanks included.
    std::vector<std::uint8_t> signed_comment(ed25519.begin(), ed25519.end());
    const auto comment_bytes = bytes_of(trusted_comment);
    // The order matters: signature bytes first, then the comment without its prefix. This binds
    // the comment to this signature, so one from another signature file does not verify here.
    signed_comment.insert(signed_comment.end(), comment_bytes.begin(), comment_bytes.end());
    const auto global_bytes = std::span(*global).first<sodium::kEd25519SignatureBytes>();
    if (!sodium::ed25519_verify(global_bytes, signed_comment, key.key)) {
        return std::unexpected(SignatureFault::GlobalSignatureInvalid);
    }

    // Blanks around the comment are ignored only for this comparison; the label itself is not
    // trimmed and must match exactly.
    if (domain::text::trim_white_space(trusted_comment) != label) {
        return std::unexpected(SignatureFault::LabelDiffers);
    }
    return {};
}

}  // namespace zuno::online
