// How the install kind is worked out from the environment and the executable's path.
#include <gtest/gtest.h>

#include "zuno/core/update/install_kind.hpp"

namespace zuno::core::update {
namespace {

// Runs without a package type, so only the variable and the executable's path can decide. The
// store rows show that the path is matched from the root by whole folder names: "/nix/storehouse"
// shares the letters of "/nix/store" but is another folder, and "/opt/nix/store" does not start at
// the root.
TEST(DetectInstallKind, TheVariableAndTheExecutablePath) {
    struct Row {
        const char* reason;
        std::optional<std::string> zuno_install;
        std::optional<std::filesystem::path> executable;
        InstallKind expected;
    };
    const std::vector<Row> rows{
        {"ZUNO_INSTALL=nix", "nix", "/usr/bin/zuno_player", InstallKind::Nix},
        {"the value is compared exactly", "Nix", "/usr/bin/zuno_player", InstallKind::Other},
        {"unset, a .deb install counts as other", std::nullopt, "/usr/bin/zuno_player",
         InstallKind::Other},
        {"an executable in the Nix store", std::nullopt,
         "/nix/store/0abc-zuno-0.1.6/bin/zuno_player", InstallKind::Nix},
        {"a folder merely named like the store", std::nullopt, "/nix/storehouse/bin/zuno_player",
         InstallKind::Other},
        {"the store below another folder", std::nullopt, "/opt/nix/store/bin/zuno_player",
         InstallKind::Other},
        {"an unreadable executable path", std::nullopt, std::nullopt, InstallKind::Other},
        {"another value, the store path still counts", "deb", "/nix/store/x/bin/zuno_player",
         InstallKind::Nix},
    };
    for (const auto& row : rows) {
        InstallProbe probe{[&](std::string_view name) -> std::optional<std::string> {
                               return name == "ZUNO_INSTALL" ? row.zuno_install : std::nullopt;
                           },
                           [&] { return row.executable; }, ""};
        EXPECT_EQ(detect_install_kind(probe), row.expected) << row.reason;
    }
}

// Fixes the order of precedence: "nix" in the variable beats the package type, while "deb" in the
// variable is ignored and the package type decides. With the variable at "deb" and no package type
// the answer is therefore Other.
TEST(DetectInstallKind, ThePackageTypeOfTheBuild) {
    const struct {
        const char* reason;
        std::optional<std::string> zuno_install;
        std::string package_type;
        InstallKind expected;
    } rows[] = {
        {"the .deb build, ZUNO_INSTALL unset", std::nullopt, "deb", InstallKind::Deb},
        {"ZUNO_INSTALL=deb names no kind: the build decides", "deb", "", InstallKind::Other},
        {"ZUNO_INSTALL=deb in the .deb build", "deb", "deb", InstallKind::Deb},
        {"ZUNO_INSTALL=nix wins over the package", "nix", "deb", InstallKind::Nix},
        {"the Windows installer's package", std::nullopt, "nsis", InstallKind::Windows},
        {"another package type", std::nullopt, "rpm", InstallKind::Other},
        {"a type in capitals is another type", std::nullopt, "DEB", InstallKind::Other},
    };
    for (const auto& row : rows) {
        // The path lies outside the Nix store in every row, which leaves the variable and the
        // package type as the only inputs.
        InstallProbe probe{[&](std::string_view) { return row.zuno_install; },
                           [] { return std::optional<std::filesystem::path>("/usr/bin/zuno"); },
                           row.package_type};
        EXPECT_EQ(detect_install_kind(probe), row.expected) << row.reason;
    }
    // Holds only where the tests themselves are built without a package type; a test build
    // configured for a package would fail here.
    EXPECT_EQ(system_install_probe().package_type, "") << "this build is made for no package";
}

// These strings are what leaves the program for each kind, so changing one breaks whoever reads
// them.
TEST(DetectInstallKind, TheWireNames) {
    EXPECT_EQ(install_kind_wire_name(InstallKind::Windows), "windows");
    EXPECT_EQ(install_kind_wire_name(InstallKind::Deb), "deb");
    EXPECT_EQ(install_kind_wire_name(InstallKind::Nix), "nix");
    EXPECT_EQ(install_kind_wire_name(InstallKind::Other), "other");
}

TEST(DetectInstallKind, TheSystemProbeReadsThisProcess) {
    const auto probe = system_install_probe();
    const auto executable = probe.executable_path();
    ASSERT_TRUE(executable.has_value());
    EXPECT_TRUE(executable->is_absolute()) << *executable;
    EXPECT_TRUE(std::filesystem::exists(*executable)) << *executable;
}

}  // namespace
}  // namespace zuno::core::update
