#pragma once

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::testing {

// A private session bus of its own, gone with the test; the address is empty without dbus-daemon.
// It listens where `listen` says (a D-Bus address), else in a place the daemon picks.
struct PrivateBus {
    std::string address;
    pid_t pid = 0;
    explicit PrivateBus(const std::string& listen = {}) {
        const std::string command = "dbus-daemon --session --fork --print-address=1 --print-pid=1" +
                                    (listen.empty() ? std::string() : " '--address=" + listen + "'") +
                                    " 2>/dev/null";
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) return;
        char line[512];
        if (std::fgets(line, sizeof line, out)) address = line;
        if (std::fgets(line, sizeof line, out)) pid = static_cast<pid_t>(std::atol(line));
        ::pclose(out);
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    }
    ~PrivateBus() {
        if (pid > 0) ::kill(pid, SIGTERM);
    }
};

}  // namespace platform::testing
