#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "base/tests/wait_until.hpp"
#include "platform/desktop_settings.hpp"
#include "platform/display_scale.hpp"
#include "platform/open_external.hpp"
#include "platform/printing.hpp"
#include "platform/private_folder.hpp"
#include "platform/single_instance.hpp"
#include "platform/termination_signals.hpp"
#include "platform/tests/environment_guard.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::EnvironmentGuard;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "folvane-platform-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

TEST(PrivateFolder, IsCreatedPrivateTightenedAndNeverALink) {
    TempFolder temp;
    const fs::path folder = temp.path() / "private";
    ASSERT_TRUE(ensure_private_folder(folder).has_value());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(ensure_private_folder(folder).has_value());
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const fs::path elsewhere = temp.path() / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path link = temp.path() / "link";
    fs::create_directory_symlink(elsewhere, link);
    auto linked = ensure_private_folder(link);
    ASSERT_FALSE(linked.has_value());
    EXPECT_EQ(linked.error().kind, PrivateFolderError::Kind::NotAFolder);

    touch(temp.path() / "file");
    EXPECT_FALSE(ensure_private_folder(temp.path() / "file").has_value());
}

TEST(PrivateFolder, TempFolderLivesInTheRuntimeFolderElseTheDataFolder) {
    TempFolder temp;
    {
        EnvironmentGuard runtime("XDG_RUNTIME_DIR", temp.path().string());
        auto folder = private_temp_dir();
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(*folder, temp.path() / "org.folvane.Folvane-tmp");
    }
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", std::nullopt);
    EnvironmentGuard data("XDG_DATA_HOME", (temp.path() / "data").string());
    auto folder = private_temp_dir();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, temp.path() / "data" / "org.folvane.Folvane" / "tmp");
}

TEST(OpenExternal, PassesTheTargetAsOneArgumentWithoutAShell) {
    TempFolder temp;
    const fs::path script = temp.path() / "xdg-open";
    const fs::path record = temp.path() / "arguments";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '"
                          << record.string() << ".part' '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    EnvironmentGuard path("PATH", temp.path().string() + ":/usr/bin:/bin");
    const std::string target = "https://folvane.example/a b?x=1;rm -rf $HOME `id`";
    ASSERT_TRUE(open_external(target).has_value());
    EXPECT_TRUE(base::testing::wait_until([&] { return fs::exists(record); }));
    std::ifstream in(record);
    std::string seen((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(seen, "1|" + target + "|");
}

TEST(OpenExternal, ReportsAMissingProgram) {
    TempFolder temp;
    EnvironmentGuard path("PATH", temp.path().string());
    EXPECT_FALSE(open_external("https://folvane.example").has_value());
}

struct InstanceFixture : ::testing::Test {
    TempFolder temp;
    fs::path socket = temp.path() / "instance.sock";
};

TEST_F(InstanceFixture, ASecondLaunchHandsItsExistingFilesToTheFirst) {
    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    auto first = claim_single_instance(socket, {}, sender);
    ASSERT_TRUE(first.has_value()) << first.error().to_string();
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<InstanceServer>>(*first));
    struct stat info {};
    ASSERT_EQ(::stat(socket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);

    touch(temp.path() / "a.qrld");
    fs::create_directory(temp.path() / "folder");
    const std::vector<std::string> given = {"a.qrld", "missing.qrld", "folder",
                                            (temp.path() / "a.qrld").string()};
    const auto handed = existing_regular_files(given, temp.path());
    auto [other_sender, other_receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    auto second = claim_single_instance(socket, handed, other_sender);
    ASSERT_TRUE(second.has_value()) << second.error().to_string();
    EXPECT_TRUE(std::holds_alternative<HandedOver>(*second));

    auto paths = receiver.recv_for(std::chrono::seconds(60));
    ASSERT_TRUE(paths.has_value());
    const std::string absolute = (temp.path() / "a.qrld").string();
    EXPECT_EQ(*paths, (std::vector<std::string>{absolute, absolute}));
}

TEST_F(InstanceFixture, TheRunningInstanceDropsWhatIsNotAnAbsoluteExistingFile) {
    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    auto first = claim_single_instance(socket, {}, sender);
    ASSERT_TRUE(first.has_value());
    touch(temp.path() / "b.qrld");
    // A sender that skipped the filtering: relative and missing paths go no further.
    const std::vector<std::string> raw = {"b.qrld", "/no/such/file", (temp.path() / "b.qrld").string()};
    auto [unused, unused_receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    ASSERT_TRUE(claim_single_instance(socket, raw, unused).has_value());
    auto paths = receiver.recv_for(std::chrono::seconds(60));
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(*paths, (std::vector<std::string>{(temp.path() / "b.qrld").string()}));
}

TEST_F(InstanceFixture, AStaleSocketIsTakenOverAndTheSocketGoesWithTheServer) {
    // A socket bound by an instance that died: nothing listens on it any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(socket));

    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    auto claim = claim_single_instance(socket, {}, sender);
    ASSERT_TRUE(claim.has_value()) << claim.error().to_string();
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<InstanceServer>>(*claim));
    claim->emplace<HandedOver>();
    EXPECT_FALSE(fs::exists(socket));
}

// A launch on another host sharing the folder cannot reach this socket and puts its own in its
// place: quitting here leaves that one alone.
TEST_F(InstanceFixture, QuittingLeavesASocketPutInItsPlaceAlone) {
    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    auto claim = claim_single_instance(socket, {}, sender);
    ASSERT_TRUE(claim.has_value()) << claim.error().to_string();
    fs::remove(socket);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    claim->emplace<HandedOver>();
    EXPECT_TRUE(fs::exists(fs::symlink_status(socket)));
    ::close(fd);
}

TEST_F(InstanceFixture, AFileInThePlaceOfTheSocketIsNotRemoved) {
    touch(socket);
    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    EXPECT_FALSE(claim_single_instance(socket, {}, sender).has_value());
    EXPECT_TRUE(fs::exists(socket));
}

// su, containers and some ssh sessions have no runtime folder: two launches must still meet, or both
// would edit one file and the last save would win.
TEST(InstanceSocket, WithoutARuntimeFolderLaunchesMeetInThePrivateDataFolder) {
    TempFolder temp;
    EnvironmentGuard data("XDG_DATA_HOME", (temp.path() / "data").string());
    {
        EnvironmentGuard runtime("XDG_RUNTIME_DIR", temp.path().string());
        auto path = instance_socket_path();
        ASSERT_TRUE(path.has_value()) << path.error().to_string();
        EXPECT_EQ(*path, temp.path() / "org.folvane.Folvane" / "instance.sock");
    }
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", std::nullopt);
    auto path = instance_socket_path();
    ASSERT_TRUE(path.has_value()) << path.error().to_string();
    const fs::path folder = temp.path() / "data" / "org.folvane.Folvane" / "run";
    // Hosts sharing the home folder each have their own socket there.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
    EXPECT_EQ(path->parent_path(), folder);
    EXPECT_EQ(path->filename().string().rfind("instance-", 0), 0u) << *path;
    EXPECT_NE(path->filename().string().find(std::string(host).substr(0, 8)), std::string::npos) << *path;
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    auto first = claim_single_instance(*path, {}, sender);
    ASSERT_TRUE(first.has_value()) << first.error().to_string();
    touch(temp.path() / "a.qrld");
    const std::vector<std::string> handed = {(temp.path() / "a.qrld").string()};
    auto second = claim_single_instance(*instance_socket_path(), handed, sender);
    ASSERT_TRUE(second.has_value()) << second.error().to_string();
    EXPECT_TRUE(std::holds_alternative<HandedOver>(*second));
    EXPECT_EQ(receiver.recv_for(std::chrono::seconds(60)), handed);
    first->emplace<HandedOver>();

    // A link where the folder goes is refused, not followed to wherever it leads.
    fs::remove_all(folder);
    fs::create_directory(temp.path() / "elsewhere");
    fs::create_directory_symlink(temp.path() / "elsewhere", folder);
    EXPECT_FALSE(instance_socket_path().has_value());
}

TEST(DesktopSettings, WithoutASessionBusTheyAreLightAndNotReduced) {
    EnvironmentGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/folvane-bus");
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", "/nonexistent");
    EXPECT_EQ(read_desktop_settings(), (DesktopSettings{false, false}));
}

TEST(Printing, WithoutAPrintServerTheErrorSaysSo) {
    EnvironmentGuard server("CUPS_SERVER", "/nonexistent/folvane-cups.sock");
    auto service = cups_print_service();
    auto destinations = service->destinations();
    ASSERT_FALSE(destinations.has_value());
    EXPECT_EQ(destinations.error().kind, PrintError::Kind::NoPrintServer);
    EXPECT_EQ(destinations.error().to_string(), "no print server is running");
    auto job = service->print_file({"Office", "", true}, "/nonexistent.pdf", "doc", {});
    ASSERT_FALSE(job.has_value());
    EXPECT_EQ(job.error().kind, PrintError::Kind::NoPrintServer);
}

TEST(DisplayScale, PrefersGdkScaleThenXftDpiThenTheDisplay) {
    struct Case {
        std::optional<std::string_view> gdk;
        std::optional<std::string_view> xft;
        std::optional<float> dpi;
        float expected;
    };
    const Case cases[] = {
        {"2", "96", 96.0f, 2},
        {"0", "144", std::nullopt, 1.5f},
        {"1.5", std::nullopt, std::nullopt, 1},
        {"abc", "192", std::nullopt, 2},
        {std::nullopt, " 120 ", std::nullopt, 1.25f},
        {std::nullopt, "9999", 192.0f, 2},
        {std::nullopt, std::nullopt, 100.0f, 1},
        {std::nullopt, std::nullopt, 0.0f, 1},
        {std::nullopt, std::nullopt, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(scale_factor({c.gdk, c.xft, c.dpi}), c.expected)
            << c.gdk.value_or("-") << " " << c.xft.value_or("-");
    }
    EXPECT_EQ(xft_dpi_resource("Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"), "\t144");
    EXPECT_EQ(xft_dpi_resource("Xft.antialias:\t1\n"), std::nullopt);
}

TEST(TerminationSignals, SigtermAndSigintReachTheWatcherAndNotTheDefaultHandler) {
    std::atomic<int> last{0};
    std::atomic<int> count{0};
    {
        TerminationSignals watcher([&](int signal_number) {
            last = signal_number;
            ++count;
        });
        ::kill(::getpid(), SIGTERM);
        EXPECT_TRUE(base::testing::wait_until([&] { return count >= 1; }));
        EXPECT_EQ(last, SIGTERM);
        ::kill(::getpid(), SIGINT);
        EXPECT_TRUE(base::testing::wait_until([&] { return count >= 2; }));
        EXPECT_EQ(last, SIGINT);
    }
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace platform
