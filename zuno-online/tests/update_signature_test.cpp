// The minisign check of the update manifest against signatures minisign itself makes at test
// time. Wherever our verifier accepts, minisign must verify too.
#include <gtest/gtest.h>

#include <sodium.h>

#include <memory>
#include <string>
#include <vector>

#include "lib/sodium/sodium.hpp"
#include "zuno/online/update/update_signature.hpp"
#include "zuno/testing/minisign_keys.hpp"

namespace zuno::online {
namespace {

// The trusted comment of a signature must equal this text once the blanks around it are cut. That
// ties a signature to its use: one made by the same key for another label is refused with
// LabelDiffers.
constexpr std::string_view kLabel = "zuno-update-manifest";
// One row of the refusal test repeats this text with 1.4.1 in place of 1.4.0, a change of a single
// byte, so keep the two in step when editing.
const std::string kManifest = R"({"schema":1,"version":"1.4.0","files":{}})";

std::string base64(const std::vector<std::uint8_t>& bytes) {
    // The encoded length of libsodium includes the terminating zero, and the call needs room for
    // it. For the 74 bytes of a signature line that is 101, cut to 100 characters below.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

// A line end closes a line and does not open another: "a\nb\n" gives "a" and "b", with no empty
// third line. A carriage return would stay in its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // Without a further line end `end` is npos, and substr() cuts the huge count down to what
        // is left of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The last line gets an end too, so joined(lines_of(text)) gives back a text that ends in a line
// feed. The CR LF row passes another end to rewrite the whole file.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string out;
    for (const auto& line : lines) {
        out += line + end;
    }
    return out;
}

// The signature file with line `index` decoded, changed by `change`, and encoded again.
template <class Change>
std::string with_decoded_line(const std::string& signature, std::size_t index, Change change) {
    // Indexes count from zero: 0 is the untrusted comment, 1 the signature, 2 the trusted comment
    // and 3 the global signature. Only 1 and 3 are Base64, and the decoded value is used without a
    // check, so pass no other index.
    auto lines = lines_of(signature);
    auto bytes = *sodium::decode_base64(lines.at(index));
    change(bytes);
    lines[index] = base64(bytes);
    return joined(lines);
}

// Holds two key pairs for the whole suite: one that signs and is expected, and another whose
// signatures must be refused. They are made once and the tests share them, so a test must not
// replace them.
class UpdateSignature : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        keys_ = std::make_unique<testing::MinisignKeys>();
        other_keys_ = std::make_unique<testing::MinisignKeys>();
    }
    // Ends the key objects with the suite instead of leaving them to the destruction of statics at
    // program exit.
    static void TearDownTestSuite() {
        keys_.reset();
        other_keys_.reset();
    }
    // Reads the key again at each call and uses the result without a check, so it relies on the
    // parser taking the file as minisign writes it. The first row of the public key test covers
    // that.
    static UpdatePublicKey key() { return *parse_update_public_key(keys_->public_key()); }

    static std::unique_ptr<testing::MinisignKeys> keys_;
    static std::unique_ptr<testing::MinisignKeys> other_keys_;
};

std::unique_ptr<testing::MinisignKeys> UpdateSignature::keys_;
std::unique_ptr<testing::MinisignKeys> UpdateSignature::other_keys_;

TEST_F(UpdateSignature, AcceptsWhatMinisignVerifiesUnderTheLabel) {
    // The label is signed as the trusted comment, so the global signature covers it.
    const std::string good = keys_->sign(kManifest, std::string(kLabel));
    const struct {
        const char* reason;
        std::string signature;
    } rows[] = {
        {"a prehashed signature with the label", good},
        {"blanks around the label, signed as written",
         keys_->sign(kManifest, "  " + std::string(kLabel) + "   ")},
        {"CR LF line ends", joined(lines_of(good), "\r\n")},
        {"no line end after the global signature", good.substr(0, good.size() - 1)},
    };
    // Both verdicts are asked for each row, so a form that our verifier accepts but minisign
    // refuses fails here. In the row with blanks the signature covers them: the verifier must
    // check the comment as written and trim it only to compare the label.
    for (const auto& row : rows) {
        EXPECT_TRUE(verify_update_signature(key(), kLabel, row.signature, kManifest).has_value())
            << row.reason;
        EXPECT_TRUE(keys_->oracle_verifies(kManifest, row.signature)) << row.reason;
    }
}

TEST_F(UpdateSignature, RefusesEveryBrokenRule) {
    const std::string good = keys_->sign(kManifest, std::string(kLabel));
    // The last byte of a decoded signature line belongs to the signature itself, after the
    // algorithm and the key id. Flipping it therefore gives SignatureInvalid and not KeyIdDiffers.
    auto flip_last = [](std::vector<std::uint8_t>& bytes) { bytes.back() ^= 0x01; };
    // Changes the trusted comment without signing again. The expected fault is
    // GlobalSignatureInvalid though the label is wrong as well, so the global signature has to be
    // checked before the label.
    auto edited_comment = [&](const std::string& comment) {
        auto lines = lines_of(good);
        lines[2] = "trusted comment: " + comment;
        return joined(lines);
    };
    auto three_lines = lines_of(good);
    // Drops the global signature line and leaves the other three as they were.
    three_lines.pop_back();
    const struct {
        const char* reason;
        std::string signature;
        std::string manifest;
        SignatureFault fault;
    } rows[] = {
        {"the legacy kind, which minisign still verifies",
         keys_->sign(kManifest, std::string(kLabel), true), kManifest,
         SignatureFault::NotPrehashed},
        {"another key's signature (its key id)", other_keys_->sign(kManifest, std::string(kLabel)),
         kManifest, SignatureFault::KeyIdDiffers},
        {"one byte of the manifest flipped", good, R"({"schema":1,"version":"1.4.1","files":{}})",
         SignatureFault::SignatureInvalid},
        {"one byte of the signature flipped", with_decoded_line(good, 1, flip_last), kManifest,
         SignatureFault::SignatureInvalid},
        {"one byte of the global signature flipped", with_decoded_line(good, 3, flip_last),
         kManifest, SignatureFault::GlobalSignatureInvalid},
        {"a word after the label, signed so", keys_->sign(kManifest, std::string(kLabel) + " v2"),
         kManifest, SignatureFault::LabelDiffers},
        {"another label, signed so", keys_->sign(kManifest, "zuno-update-manifesT"), kManifest,
         SignatureFault::LabelDiffers},
        {"the label changed after signing", edited_comment("zuno-update-manifesT"), kManifest,
         SignatureFault::GlobalSignatureInvalid},
        {"not UTF-8",
         [&] {
             // The byte 0xff occurs nowhere in UTF-8. It sits in the untrusted comment, which
             // neither signature covers, so the text check has to look at the whole file.
             auto lines = lines_of(good);
             lines[0] = "untrusted comment: \xff";
             return joined(lines);
         }(),
         kManifest, SignatureFault::NotText},
        {"three lines", joined(three_lines), kManifest, SignatureFault::Malformed},
        {"73 bytes of Base64 in the signature line",
         with_decoded_line(good, 1, [](auto& bytes) { bytes.pop_back(); }), kManifest,
         SignatureFault::Malformed},
        {"Base64 with a character of the URL alphabet",
         [&] {
             auto lines = lines_of(good);
             // Replaces one character, so the length of the line stays right and only the alphabet
             // can refuse it.
             lines[1][5] = '-';
             return joined(lines);
         }(),
         kManifest, SignatureFault::Malformed},
        {"no trusted-comment prefix",
         [&] {
             auto lines = lines_of(good);
             lines[2] = "trusted: " + std::string(kLabel);
             return joined(lines);
         }(),
         kManifest, SignatureFault::Malformed},
        {"empty", "", kManifest, SignatureFault::Malformed},
    };
    for (const auto& row : rows) {
        // A file may break several rules, and the table fixes which one is reported. A flipped
        // signature byte also spoils the global signature, which covers it, yet SignatureInvalid
        // is expected: the manifest's signature comes first.
        const auto verified = verify_update_signature(key(), kLabel, row.signature, row.manifest);
        ASSERT_FALSE(verified.has_value()) << row.reason;
        EXPECT_EQ(verified.error(), row.fault) << row.reason;
    }
}

TEST_F(UpdateSignature, ReadsOnlyWellFormedPublicKeys) {
    const auto lines = lines_of(keys_->public_key());
    // Builds a key file again from changed bytes, keeping the comment line. A key is 42 bytes: two
    // for the algorithm, eight for the key id and 32 for the key. So b[0] and b[1] are the
    // algorithm letters, and the rows of 41 and 43 bytes are one off on either side.
    auto key_line = [&](auto change) {
        auto bytes = *sodium::decode_base64(lines.at(1));
        change(bytes);
        return lines[0] + "\n" + base64(bytes) + "\n";
    };
    const struct {
        const char* reason;
        std::string text;
        bool valid;
    } rows[] = {
        {"minisign's own file", keys_->public_key(), true},
        {"blank lines and spaces around it", "\n  " + keys_->public_key() + "\n\n", true},
        {"algorithm \"ED\" in the key", key_line([](auto& b) { b[1] = 'D'; }), true},
        {"empty: a build without a key", "", false},
        {"the Base64 line alone", lines.at(1), false},
        {"41 bytes", key_line([](auto& b) { b.pop_back(); }), false},
        {"43 bytes", key_line([](auto& b) { b.push_back(0); }), false},
        {"algorithm \"Xd\"", key_line([](auto& b) { b[0] = 'X'; }), false},
        {"not Base64", lines[0] + "\n%%%%\n", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(parse_update_public_key(row.text).has_value(), row.valid) << row.reason;
    }
    // The refusal by key id in the test above has a meaning only if the two generated pairs differ
    // in it.
    const auto other = *parse_update_public_key(other_keys_->public_key());
    EXPECT_NE(key().key_id, other.key_id) << "two generated keys have their own ids";
}

}  // namespace
}  // namespace zuno::online
