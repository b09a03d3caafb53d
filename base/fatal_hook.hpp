#pragma once

#include <string_view>

namespace base {

// Called by fatal with the broken rule's message before it reports and aborts; it must be
// async-signal-safe, since a fatal assertion may fire anywhere. One hook per process; null removes it.
using FatalHook = void (*)(std::string_view place, std::string_view message) noexcept;
void set_fatal_hook(FatalHook hook);

}  // namespace base
