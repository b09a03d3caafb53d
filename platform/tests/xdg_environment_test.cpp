#include "platform/xdg_environment.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop_settings_watch.hpp"
#include "platform/tests/environment_guard.hpp"
#include "platform/tests/private_bus.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

TEST(XdgEnvironment, RelativeFoldersAndListEntriesAreTakenOutAndAbsoluteOnesKept) {
    struct Case {
        const char* name;
        std::optional<std::string> value;
        std::optional<std::string> kept;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", ".local/share", std::nullopt},
        {"XDG_DATA_HOME", "", std::nullopt},
        {"XDG_DATA_HOME", "/home/a/.local/share", "/home/a/.local/share"},
        {"XDG_CONFIG_HOME", "cfg", std::nullopt},
        {"XDG_CACHE_HOME", "./.cache", std::nullopt},
        {"XDG_STATE_HOME", "state", std::nullopt},
        {"XDG_RUNTIME_DIR", "run", std::nullopt},
        {"XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
        {"XDG_CACHE_HOME", std::nullopt, std::nullopt},
        {"XDG_DATA_DIRS", "share:/usr/local/share::/usr/share", "/usr/local/share:/usr/share"},
        {"XDG_DATA_DIRS", "share:.", std::nullopt},
        {"XDG_DATA_DIRS", "", std::nullopt},
        {"XDG_DATA_DIRS", "/usr/share", "/usr/share"},
        {"XDG_CONFIG_DIRS", "/etc/xdg:etc", "/etc/xdg"},
    };
    for (const Case& c : cases) {
        testing::EnvironmentGuard guard(c.name, c.value);
        drop_relative_xdg_dirs();
        EXPECT_EQ(variable(c.name), c.kept) << c.name << "=" << c.value.value_or("(unset)");
    }
}

struct WorkingFolder {
    fs::path before = fs::current_path();
    explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(before); }
};

// A relative runtime folder names a bus in the folder the program started in, where another user
// may listen and send the desktop's settings.
TEST(XdgEnvironment, ARelativeRuntimeFolderLeadsToNoBusInTheStartFolder) {
    const fs::path folder = fs::temp_directory_path() / ("folvane-xdg-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "run");
    testing::PrivateBus planted("unix:path=" + (folder / "run" / "bus").string());
    if (planted.address.empty()) {
        fs::remove_all(folder);
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    }
    WorkingFolder start(folder);
    testing::EnvironmentGuard address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    testing::EnvironmentGuard runtime("XDG_RUNTIME_DIR", "run");
    const auto on_dark = [](bool) {};
    EXPECT_NE(DesktopSettingsWatch::start(on_dark), nullptr) << "the planted bus is not reached at all";

    drop_relative_xdg_dirs();
    EXPECT_EQ(DesktopSettingsWatch::start(on_dark), nullptr);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
