#pragma once

#include <span>
#include <string_view>

#include "ai_bridge/app_identity.hpp"

namespace ai_bridge {

// Test builds only: the program started with this first argument serves the AI Connect socket
// as the application would, answering every call itself, until its standard input closes.
inline constexpr std::string_view test_host_flag = "--ai-test-host";

bool is_test_host_request(std::span<const std::string_view> arguments);
int run_ai_test_host(const AppIdentity& identity);

}  // namespace ai_bridge
