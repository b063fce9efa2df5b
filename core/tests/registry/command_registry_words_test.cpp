// The registry against the command tables: every description, told in the tables' words, equals
// its line of tests/golden/command_registry.txt. A command issue that changes a command updates
// that one file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "registry/registry_words.hpp"
#include "zuno/core/ipc/command_description.hpp"

namespace zuno::core::ipc {
namespace {

// Reads the expected lines in file order, blank ones included. Without the variable the check
// fails but reading goes on from the current directory; a file that cannot be opened gives an
// empty list, which the caller's size check catches.
std::vector<std::string> golden_lines() {
    const char* source = std::getenv("ZUNO_SOURCE_DIR");
    EXPECT_NE(source, nullptr) << "ZUNO_SOURCE_DIR is not set";
    std::ifstream in(std::string(source ? source : ".") +
                     "/core/tests/golden/command_registry.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CommandRegistryWords, EveryDescriptionReadsAsItsLineOfTheTables) {
    domain::wire::TypeRegistry types;
    const auto descriptions = ipc_bindings_builder(types);
    const auto golden = golden_lines();
    // Both sizes are settled first, so indexing golden in the loop stays in range.
    ASSERT_EQ(golden.size(), kCommandCount);
    ASSERT_EQ(descriptions.size(), kCommandCount);
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const auto built = registry_words::entry_words(i + 1, descriptions[i], types);
        // Stops at the first difference, because one inserted command renumbers every later line
        // and would make them all differ.
        ASSERT_EQ(built, golden[i]) << "the first entry that differs is index " << i + 1;
    }
}

TEST(CommandRegistryWords, NoCommandIsDeprecatedAndTheCountsHold) {
    domain::wire::TypeRegistry types;
    const auto descriptions = ipc_bindings_builder(types);
    std::size_t asynchronous = 0;
    std::size_t without_arguments = 0;
    std::size_t without_docs = 0;
    std::size_t fallible = 0;
    for (const auto& d : descriptions) {
        EXPECT_FALSE(d.deprecation.has_value()) << d.name;
        asynchronous += d.asynchronous ? 1 : 0;
        without_arguments += d.arguments.empty() ? 1 : 0;
        without_docs += d.docs.empty() ? 1 : 0;
        // A command without a result is not counted, nor is one whose result is a plain type; only
        // the result wrapper marks a command that can fail.
        fallible += d.result && d.result->id == domain::wire::kResultTypeId ? 1 : 0;
        EXPECT_LE(d.arguments.size(), 4u) << d.name;
    }
    // The totals are exact, so a new asynchronous command without arguments raises at least two of
    // them.
    EXPECT_EQ(asynchronous, 143u);
    EXPECT_EQ(without_arguments, 69u);
    EXPECT_EQ(without_docs, 35u);
    EXPECT_EQ(fallible, 160u);
}

}  // namespace
}  // namespace zuno::core::ipc
