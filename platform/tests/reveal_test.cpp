#include "platform/reveal.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/tests/wait_until.hpp"
#include "platform/tests/environment_guard.hpp"
#include "platform/tests/private_bus.hpp"

namespace platform {
namespace {

TEST(Reveal, FileUrisEscapeAllButThePlainBytes) {
    EXPECT_EQ(file_uri("/home/u/My flyer #2.qrld"), "file:///home/u/My%20flyer%20%232.qrld");
    EXPECT_EQ(file_uri("/tmp/Été.qrld"), "file:///tmp/%C3%89t%C3%A9.qrld");
}

// The file manager's side: takes its name and records the URIs of one ShowItems call.
struct FakeFileManager {
    std::atomic<bool> ready = false;
    std::atomic<bool> stop = false;
    std::vector<std::string> uris;
    std::jthread thread;

    static int on_call(sd_bus_message* message, void* self, sd_bus_error*) {
        auto& manager = *static_cast<FakeFileManager*>(self);
        if (!sd_bus_message_is_method_call(message, "org.freedesktop.FileManager1", "ShowItems")) return 0;
        if (sd_bus_message_enter_container(message, 'a', "s") >= 0) {
            const char* uri = nullptr;
            while (sd_bus_message_read_basic(message, 's', &uri) > 0) manager.uris.emplace_back(uri);
            sd_bus_message_exit_container(message);
        }
        manager.stop = true;
        return sd_bus_reply_method_return(message, "");
    }

    FakeFileManager() {
        thread = std::jthread([this] {
            sd_bus* bus = nullptr;
            if (sd_bus_open_user(&bus) < 0) return;
            sd_bus_slot* slot = nullptr;
            sd_bus_add_object(bus, &slot, "/org/freedesktop/FileManager1", on_call, this);
            sd_bus_request_name(bus, "org.freedesktop.FileManager1", 0);
            ready = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!stop && std::chrono::steady_clock::now() < deadline) {
                if (sd_bus_process(bus, nullptr) > 0) continue;
                sd_bus_wait(bus, 100'000);
            }
            sd_bus_flush(bus);
            sd_bus_slot_unref(slot);
            sd_bus_flush_close_unref(bus);
        });
    }
};

TEST(Reveal, AsksTheFileManagerOnTheBus) {
    testing::PrivateBus daemon;
    if (daemon.address.empty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    testing::EnvironmentGuard env("DBUS_SESSION_BUS_ADDRESS", daemon.address);
    FakeFileManager manager;
    ASSERT_TRUE(base::testing::wait_until([&] { return manager.ready.load(); })) << "the file manager's name";
    reveal_in_file_manager("/tmp/a folder/flyer.qrld");
    manager.thread.join();
    EXPECT_EQ(manager.uris, (std::vector<std::string>{"file:///tmp/a%20folder/flyer.qrld"}));
}

TEST(Reveal, WithoutABusTheFolderGoesToXdgOpen) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("folvane-reveal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto record = folder / "opened.txt";
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.native() << ".part' && mv '"
               << record.native() << ".part' '" << record.native() << "'\n";
    }
    ::chmod((folder / "xdg-open").c_str(), 0755);
    testing::EnvironmentGuard path("PATH", folder.native() + ":/usr/bin:/bin");
    testing::EnvironmentGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "no-bus").native());
    testing::EnvironmentGuard runtime("XDG_RUNTIME_DIR", folder.native());

    reveal_in_file_manager("/tmp/a folder/flyer.qrld");
    EXPECT_TRUE(base::testing::wait_until([&] { return std::filesystem::exists(record); }));
    std::ifstream in(record);
    std::stringstream opened;
    opened << in.rdbuf();
    EXPECT_EQ(opened.str(), "/tmp/a folder");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
