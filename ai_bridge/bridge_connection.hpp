#pragma once

#include <memory>

#include "ai_bridge/bridge_server.hpp"

namespace ai_bridge {

// The body of one connection's thread: the hello, then calls until the peer goes or the server
// stops. Closes the connection and takes it out of the table at the end.
void serve_connection(std::shared_ptr<BridgeServer> server, std::shared_ptr<BridgeConnection> connection);

// Tells the peer why and closes nothing; the caller closes.
void send_refusal(int fd, ToolErrorCode code, std::string message);

}  // namespace ai_bridge
