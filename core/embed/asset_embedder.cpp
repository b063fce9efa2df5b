// Build-time step: compresses web files with brotli and writes a C++ source holding the asset
// table, its perfect-hash slots and the 'sha256-…' hashes of every script module and of every
// inline script of each HTML page.
//
// usage: asset_embedder <output.cpp> <function name> <key>=<file>...
// An entry whose path is a folder embeds every file below it, keyed by <key> followed by the
// file's path relative to the folder ("/=web/dist" gives "/index.html", "/assets/…"): the
// folder is read when the step runs, so content-hashed names need not be known beforehand.
#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../src/assets/asset_slots.hpp"

namespace {

struct Input {
    std::string key;
    std::string bytes;
    std::string compressed;
};

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string brotli(const std::string& bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                               &size, reinterpret_cast<std::uint8_t*>(out.data()))) {
        return {};
    }
    out.resize(size);
    return out;
}

std::string sha256_source(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    unsigned char encoded[64];
    int n = EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
    return "'sha256-" + std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(n)) +
           "'";
}

bool ends_with(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The text of every <script> element without a src attribute, exactly as written.
std::vector<std::string> inline_scripts(const std::string& html) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = html.find("<script", at)) != std::string::npos) {
        std::size_t tag_end = html.find('>', at);
        if (tag_end == std::string::npos)
            break;
        std::string tag = html.substr(at, tag_end - at);
        std::size_t close = html.find("</script>", tag_end);
        if (close == std::string::npos)
            break;
        if (tag.find(" src=") == std::string::npos) {
            out.push_back(html.substr(tag_end + 1, close - tag_end - 1));
        }
        at = close + 9;
    }
    return out;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool add_input(std::vector<Input>& inputs, std::string key, const std::string& path) {
    Input in{std::move(key), {}, {}};
    if (!read_file(path, in.bytes)) {
        std::fprintf(stderr, "asset_embedder: cannot read %s\n", path.c_str());
        return false;
    }
    in.compressed = brotli(in.bytes);
    if (in.compressed.empty() && !in.bytes.empty()) {
        std::fprintf(stderr, "asset_embedder: brotli failed for %s\n", in.key.c_str());
        return false;
    }
    inputs.push_back(std::move(in));
    return true;
}

// Every regular file below `folder`, keyed `prefix` + its relative path with "/" separators.
bool add_folder(std::vector<Input>& inputs, const std::string& prefix,
                const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error), end;
    if (error) {
        std::fprintf(stderr, "asset_embedder: cannot list %s\n", folder.c_str());
        return false;
    }
    for (; it != end; it.increment(error)) {
        if (error) {
            std::fprintf(stderr, "asset_embedder: cannot list %s\n", folder.c_str());
            return false;
        }
        if (!it->is_regular_file())
            continue;
        auto relative = std::filesystem::relative(it->path(), folder).generic_string();
        if (!add_input(inputs, prefix + relative, it->path().string()))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: asset_embedder <output.cpp> <function> <key>=<file>...\n");
        return 2;
    }
    const std::string output = argv[1];
    const std::string function = argv[2];
    std::vector<Input> inputs;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        auto eq = arg.find('=');
        if (eq == std::string::npos || arg[0] != '/') {
            std::fprintf(stderr, "asset_embedder: bad entry %s\n", argv[i]);
            return 2;
        }
        const std::string key = arg.substr(0, eq);
        const std::string path = arg.substr(eq + 1);
        const bool ok = std::filesystem::is_directory(path)
                            ? key.back() == '/' && add_folder(inputs, key, path)
                            : add_input(inputs, key, path);
        if (!ok) {
            if (std::filesystem::is_directory(path) && key.back() != '/')
                std::fprintf(stderr, "asset_embedder: folder key %s must end in /\n", key.c_str());
            return 1;
        }
    }
    std::sort(inputs.begin(), inputs.end(), [](auto& a, auto& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        if (inputs[i].key == inputs[i - 1].key) {
            std::fprintf(stderr, "asset_embedder: key %s given twice\n", inputs[i].key.c_str());
            return 2;
        }
    }

    std::vector<std::string> keys;
    for (const auto& in : inputs)
        keys.push_back(in.key);
    const auto [slots, seed] = zuno::core::assets::place_asset_keys(keys);

    std::vector<std::string> module_hashes;
    std::vector<std::pair<std::string, std::vector<std::string>>> page_hashes;
    for (auto& in : inputs) {
        if (ends_with(in.key, ".js"))
            module_hashes.push_back(sha256_source(in.bytes));
        if (ends_with(in.key, ".html")) {
            std::vector<std::string> hashes;
            for (auto& script : inline_scripts(in.bytes))
                hashes.push_back(sha256_source(script));
            page_hashes.emplace_back(in.key, std::move(hashes));
        }
    }
    std::sort(module_hashes.begin(), module_hashes.end());

    std::ostringstream out;
    out << "// Generated at build time by asset_embedder; do not edit.\n"
        << "#include \"assets/asset_table.hpp\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        out << "alignas(8) const unsigned char data_" << i << "[] = {";
        const auto& c = inputs[i].compressed;
        for (std::size_t j = 0; j < c.size(); ++j) {
            if (j % 24 == 0)
                out << "\n";
            out << static_cast<unsigned>(static_cast<unsigned char>(c[j])) << ",";
        }
        if (c.empty())
            out << "0";
        out << "};\n";
    }
    out << "const zuno::core::assets::AssetEntry entries[] = {\n";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        out << "    {" << quoted(inputs[i].key) << ", {data_" << i << ", "
            << inputs[i].compressed.size() << "}, " << inputs[i].bytes.size() << "},\n";
    }
    out << "};\nconst std::int32_t slots[] = {";
    for (int s : slots)
        out << s << ",";
    out << "};\nconst std::string_view module_hashes[] = {";
    for (auto& h : module_hashes)
        out << quoted(h) << ",";
    if (module_hashes.empty())
        out << "\"\"";
    out << "};\n";
    for (std::size_t p = 0; p < page_hashes.size(); ++p) {
        out << "const std::string_view page_hashes_" << p << "[] = {";
        for (auto& h : page_hashes[p].second)
            out << quoted(h) << ",";
        if (page_hashes[p].second.empty())
            out << "\"\"";
        out << "};\n";
    }
    out << "const zuno::core::assets::PageHashes pages[] = {";
    for (std::size_t p = 0; p < page_hashes.size(); ++p) {
        out << "{" << quoted(page_hashes[p].first) << ", {page_hashes_" << p << ", "
            << page_hashes[p].second.size() << "}},";
    }
    if (page_hashes.empty())
        out << "{}";
    out << "};\n}  // namespace\n\n"
        << "const zuno::core::assets::AssetTable& " << function << "() {\n"
        << "    static const zuno::core::assets::AssetTable table{{entries, " << inputs.size()
        << "}, {slots, " << slots.size() << "}, " << seed << "u, {module_hashes, "
        << module_hashes.size() << "}, {pages, " << page_hashes.size() << "}};\n"
        << "    return table;\n}\n";

    std::string text = out.str();
    std::string previous;
    if (read_file(output, previous) && previous == text)
        return 0;
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << text;
    return file ? 0 : 1;
}
