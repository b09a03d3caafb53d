#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/regular_file.hpp"
#include "base/tests/wait_until.hpp"
#include "gui/div.hpp"
#include "gui/tests/harness.hpp"
#include "gui/tests/xvfb.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/printing/print_slot.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::printing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

template <typename Ready>
bool wait_for(Ready ready, std::chrono::milliseconds limit = 60s) {
    return base::testing::wait_until(ready, limit);
}

// A CUPS server of our own on a socket in a temporary folder, with one queue whose backend copies
// each job's file, and the job's options beside it, to a path in that folder.
class TestCupsServer {
  public:
    explicit TestCupsServer(const fs::path& root) : root_(root) {
        for (const char* folder : {"conf", "spool", "cache", "state", "tmp", "log", "out", "bin/backend",
                                   "bin/filter", "bin/cgi-bin", "bin/monitor", "bin/driver"})
            fs::create_directories(root / folder);
        // The backend runs as the server's unprivileged user: it must reach the output folder.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(root / "out", fs::perms::all);
        fs::create_directory_symlink("/usr/lib/cups/daemon", root / "bin/daemon");
        fs::create_directory_symlink("/usr/lib/cups/notifier", root / "bin/notifier");
        const fs::path backend = root / "bin/backend/capture";
        write(backend,
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
              "target=\"${DEVICE_URI#capture:}\"\n"
              "printf '%s' \"$5\" > \"$target.options.part\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$target.part\"; else cat > \"$target.part\"; fi\n"
              "mv \"$target.options.part\" \"$target.options\" && mv \"$target.part\" \"$target\"\n");
        fs::permissions(backend, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        std::string files = "ServerRoot " + (root / "conf").string() + "\nRequestRoot " +
                            (root / "spool").string() + "\nCacheDir " + (root / "cache").string() +
                            "\nStateDir " + (root / "state").string() + "\nTempDir " +
                            (root / "tmp").string() + "\nAccessLog " + (root / "log/access").string() +
                            "\nErrorLog " + (root / "log/error").string() + "\nPageLog " +
                            (root / "log/page").string() + "\nPrintcap " + (root / "printcap").string() +
                            "\nDataDir /usr/share/cups\nServerBin " + (root / "bin").string() + "\n";
        if (::geteuid() == 0) files += "User nobody\nGroup nogroup\nSystemGroup root\n";
        write(root / "conf/cups-files.conf", files);
        write(root / "conf/cupsd.conf", "Listen " + socket().string() +
                                            "\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        write(root / "conf/printers.conf", "<Printer folvane-test>\nDeviceURI capture:" + output().string() +
                                               "\nState Idle\nAccepting Yes\nShared No\n</Printer>\n");
        pid_ = gui::testing::spawn({"cupsd", "-f", "-c", (root / "conf/cupsd.conf").string(), "-s",
                                    (root / "conf/cups-files.conf").string()});
    }
    ~TestCupsServer() {
        if (!pid_) return;
        ::kill(*pid_, SIGTERM);
        int status = 0;
        ::waitpid(*pid_, &status, 0);
    }
    bool started() const {
        return pid_ && wait_for([&] { return fs::exists(socket()); });
    }
    fs::path socket() const { return root_ / "cups.sock"; }
    fs::path output() const { return root_ / "out/job.pdf"; }
    std::string log() const { return read(root_ / "log/error"); }

  private:
    fs::path root_;
    std::optional<pid_t> pid_;
};

// The page count pdfinfo reads from a file, or -1.
int pdfinfo_pages(const fs::path& file, const fs::path& scratch) {
    const fs::path out = scratch / "pdfinfo.txt";
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    std::string program = "pdfinfo";
    std::string path = file.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, "pdfinfo", &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::istringstream lines(read(out));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

TEST(CupsPrinting, ATwoPageCopyReachesTheQueueWithItsOptions) {
    shell::testing::TempFolder folder;
    TestCupsServer server(folder.path() / "cups");
    ASSERT_TRUE(server.started()) << "cupsd did not start";
    platform::testing::EnvironmentGuard cups("CUPS_SERVER", server.socket().string());
    platform::testing::EnvironmentGuard runtime("XDG_RUNTIME_DIR", folder.path().string());
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};

    auto pdf = base::read_file_bounded<char>(
        fs::path(FOLVANE_SOURCE_DIR) / "pdf_engine/tests/data/duplicate_fonts.pdf", 1 << 20);
    ASSERT_TRUE(pdf);
    auto copy = tasks::store_print_copy(std::string_view(pdf->data(), pdf->size()), "Report",
                                        tasks::print_copy_names());
    ASSERT_TRUE(copy);

    auto service = platform::cups_print_service();
    auto sheet = print_pdf_copy(*copy, *service, h.app);
    ASSERT_TRUE(sheet) << server.log();
    ASSERT_EQ(sheet->destinations.size(), 1u);
    EXPECT_EQ(sheet->destinations.front().name, "folvane-test");

    platform::PrintJobOptions options;
    options.media = "iso_a4_210x297mm";
    options.orientation = platform::PrintOrientation::Landscape;
    options.page_ranges = "1-2";
    submit_print(*sheet, {sheet->destinations.front(), options}, *service, h.app);
    EXPECT_FALSE(print_in_progress());

    ASSERT_TRUE(wait_for([&] { return fs::exists(server.output()); })) << server.log();
    EXPECT_EQ(pdfinfo_pages(server.output(), folder.path()), 2);
    const std::string sent = read(fs::path(server.output().string() + ".options"));
    EXPECT_NE(sent.find("media=iso_a4_210x297mm"), std::string::npos) << sent;
    EXPECT_NE(sent.find("orientation-requested=4"), std::string::npos) << sent;
    EXPECT_NE(sent.find("page-ranges=1-2"), std::string::npos) << sent;
}

}  // namespace
}  // namespace quirel_app::editor::printing
