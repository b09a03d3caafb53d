// The AI Connect socket's frames and messages and the MCP mode's JSON-RPC lines, from bytes a
// peer chose; and the assistants' settings files, which the bridge edits.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ai_bridge/claude_config.hpp"
#include "ai_bridge/codex_config.hpp"
#include "ai_bridge/frame.hpp"
#include "ai_bridge/line_reader.hpp"
#include "ai_bridge/mcp_session.hpp"
#include "ai_bridge/protocol.hpp"

namespace {

void read_messages(std::string_view stream, std::size_t chunk) {
    ai_bridge::FrameDecoder decoder(4096);
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        decoder.feed(stream.substr(at, chunk));
        while (true) {
            auto next = decoder.next();
            if (!next) return;  // too large: the connection would close
            if (!*next) break;
            auto client = ai_bridge::protocol::parse_client_message(**next);
            if (client) {
                if (auto* call = std::get_if<ai_bridge::protocol::Call>(&*client)) {
                    (void)ai_bridge::protocol::write_call(*call);
                }
            } else {
                (void)client.error().to_string();
            }
            auto server = ai_bridge::protocol::parse_server_message(**next);
            if (server) {
                if (auto* reply = std::get_if<ai_bridge::protocol::Reply>(&*server)) {
                    (void)ai_bridge::protocol::write_reply(*reply);
                }
            }
        }
    }
}

// The MCP mode's standard input, cut into lines of at most 64 bytes.
void read_lines(std::string_view stream) {
    const int fd = ::memfd_create("lines", MFD_CLOEXEC);
    if (fd < 0) return;
    if (::write(fd, stream.data(), stream.size()) == static_cast<ssize_t>(stream.size()) &&
        ::lseek(fd, 0, SEEK_SET) == 0) {
        ai_bridge::LineReader reader(fd, 64);
        while (true) {
            auto line = reader.next();
            if (!line && line.error() == ai_bridge::LineEnd::ended) break;
        }
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] >= 0xf0) {
        const std::optional<std::filesystem::path> app =
            data[0] & 1 ? std::optional<std::filesystem::path>("/opt/folvane") : std::nullopt;
        (void)ai_bridge::edit_codex_config(bytes, "Tavril-quirel", app);
        (void)ai_bridge::edit_claude_config(bytes, "Tavril-quirel", app);
        return 0;
    }
    if (data[0] >= 0xe0) {
        read_lines(bytes);
        return 0;
    }
    read_messages(bytes, 1 + data[0] % 64);

    ai_bridge::McpSession session(
        {"Tavril-quirel", "Folvane", "org.folvane.Folvane", "1.2.1"},
        [](std::string_view, std::string_view,
           const base::json::Value& arguments) -> std::expected<ai_bridge::ToolResult, std::string> {
            return ai_bridge::ToolOutput{"ok", arguments, std::nullopt};
        });
    (void)session.handle(bytes);
    return 0;
}
