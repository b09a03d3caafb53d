#pragma once

#include "shell/launch_state.hpp"

namespace shell {

// The entry point of the one executable: the MCP server, the self-test or the normal start.
// Returns the process's exit status.
int program_main(int argc, char** argv, const LaunchStep& on_launched);

}  // namespace shell
