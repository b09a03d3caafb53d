#pragma once

#include <optional>
#include <string>

#include "ai_bridge/app_identity.hpp"

namespace ai_bridge {

// The "--mcp" mode: a Model Context Protocol server on standard input and output that relays tool
// listings and calls to the running application's socket. Returns the process's exit status.
// There is no code signing on Linux, so `expected_signing_id` is accepted and ignored.
int run_mcp_server(const AppIdentity& identity, std::optional<std::string> expected_signing_id);

}  // namespace ai_bridge
