#include "base/fatal.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "base/fatal_hook.hpp"

namespace base {

namespace {

std::atomic<FatalHook> installed_hook{nullptr};

}  // namespace

void set_fatal_hook(FatalHook hook) {
    installed_hook.store(hook);
}

void fatal(std::string_view message) {
    if (FatalHook hook = installed_hook.load()) hook({}, message);
    std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace base
