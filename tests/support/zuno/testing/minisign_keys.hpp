#pragma once
// A minisign key pair made at test time with Debian's minisign tool, which also signs and, as the
// oracle, verifies. Keys live in a folder of their own, removed with the object; no key is ever
// committed or built in.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "zuno/testing/temp_folder.hpp"

namespace zuno::testing {

class MinisignKeys {
  public:
    MinisignKeys() : folder_("zuno-minisign") {
        run("minisign -G -W -p " + quoted(folder_ / "key.pub") + " -s " +
            quoted(folder_ / "key.sec"));
        public_key_ = read(folder_ / "key.pub");
    }

    // The public-key text, two lines.
    const std::string& public_key() const { return public_key_; }

    // The signature file of `bytes` with `trusted_comment`; the legacy kind when asked.
    std::string sign(const std::string& bytes, const std::string& trusted_comment,
                     bool legacy = false) const {
        write(folder_ / "signed", bytes);
        run("minisign -S -s " + quoted(folder_ / "key.sec") + " -m " + quoted(folder_ / "signed") +
            " -x " + quoted(folder_ / "signed.minisig") + " -t " + quoted(trusted_comment) +
            (legacy ? " -l" : ""));
        return read(folder_ / "signed.minisig");
    }

    // What minisign itself says of `signature` over `bytes` with this key.
    bool oracle_verifies(const std::string& bytes, const std::string& signature) const {
        write(folder_ / "checked", bytes);
        write(folder_ / "checked.minisig", signature);
        return status_of("minisign -V -q -p " + quoted(folder_ / "key.pub") + " -m " +
                         quoted(folder_ / "checked") + " -x " +
                         quoted(folder_ / "checked.minisig")) == 0;
    }

  private:
    static std::string quoted(const std::filesystem::path& path) { return quoted(path.string()); }
    static std::string quoted(const std::string& text) {
        std::string out = "'";
        for (char c : text) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return out + "'";
    }
    static int status_of(const std::string& command) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static void run(const std::string& command) {
        if (status_of(command) != 0) {
            throw std::runtime_error("failed: " + command);
        }
    }
    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) {
            throw std::runtime_error("could not write " + path.string());
        }
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder folder_;
    std::string public_key_;
};

}  // namespace zuno::testing
