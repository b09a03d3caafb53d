#include <gtest/gtest.h>

#include "ai_bridge/mcp_session.hpp"
#include "ai_bridge/tests/bridge_fixture.hpp"
#include "base/json_parse.hpp"

namespace ai_bridge {
namespace {

namespace json = base::json;

class McpSessionTest : public ::testing::Test {
  protected:
    McpSession session{testing::test_identity(),
                       [this](std::string_view assistant, std::string_view tool,
                              const json::Value& arguments) -> std::expected<ToolResult, std::string> {
                           seen.push_back(std::string(assistant) + ":" + std::string(tool));
                           last_arguments = arguments;
                           return relay_answer;
                       }};
    std::vector<std::string> seen;
    json::Value last_arguments;
    std::expected<ToolResult, std::string> relay_answer =
        ToolResult(ToolOutput{"fine", std::nullopt, std::nullopt});

    json::Value ask(std::string_view line) {
        auto answer = session.handle(line);
        if (!answer) {
            ADD_FAILURE() << "no answer to " << line;
            return {};
        }
        auto parsed = json::parse(*answer);
        if (!parsed) ADD_FAILURE() << *answer;
        return std::move(parsed->value);
    }
    static std::string_view text_of(const json::Value& answer, std::size_t item = 0) {
        return answer.find("result")->find("content")->items()[item].find("text")->as_string();
    }
};

TEST_F(McpSessionTest, InitializesWithTheAppsIdentityAndTheClientsVersion) {
    const json::Value answer =
        ask(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
            R"("capabilities":{},"clientInfo":{"name":"Claude Desktop","version":"1"}}})");
    const json::Value& result = *answer.find("result");
    EXPECT_EQ(result.find("protocolVersion")->as_string(), "2025-06-18");
    EXPECT_EQ(result.find("serverInfo")->find("name")->as_string(), "Tavril-quirel");
    EXPECT_EQ(result.find("serverInfo")->find("version")->as_string(), "1.2.1");
    EXPECT_TRUE(result.find("capabilities")->find("tools")->is_object());

    // A version this server does not know is answered with its newest.
    const json::Value newer =
        ask(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2099-01-01"}})");
    EXPECT_EQ(newer.find("result")->find("protocolVersion")->as_string(), "2025-11-25");
}

TEST_F(McpSessionTest, ListsTheCatalogueWithSchemas) {
    const json::Value answer = ask(R"({"jsonrpc":"2.0","id":"a","method":"tools/list"})");
    EXPECT_EQ(answer.find("id")->as_string(), "a");
    const auto tools = answer.find("result")->find("tools")->items();
    ASSERT_EQ(tools.size(), 14u);
    EXPECT_EQ(tools[7].find("name")->as_string(), "place_text");
    EXPECT_EQ(tools[7].find("title")->as_string(), "Place text");
    EXPECT_EQ(*tools[7].find("inputSchema"), tool_catalogue()[7].schema());
}

TEST_F(McpSessionTest, RelaysCallsUnderTheClientsName) {
    (void)ask(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"clientInfo":{"name":"Codex"}}})");
    relay_answer = ToolResult(ToolOutput{"3 pages", json::Value(3), Image{"image/png", {1, 2, 3}}});
    const json::Value answer = ask(
        R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"list_pages","arguments":{"x":1}}})");
    EXPECT_EQ(seen, std::vector<std::string>{"Codex:list_pages"});
    EXPECT_EQ(last_arguments.find("x")->as_u64(), 1u);
    EXPECT_FALSE(answer.find("result")->find("isError")->as_bool());
    EXPECT_EQ(text_of(answer, 0), "3 pages");
    EXPECT_EQ(text_of(answer, 1), "3");
    const json::Value& image = answer.find("result")->find("content")->items()[2];
    EXPECT_EQ(image.find("data")->as_string(), "AQID");
    EXPECT_EQ(image.find("mimeType")->as_string(), "image/png");
}

TEST_F(McpSessionTest, FailuresBecomeToolErrorsAndTheSessionGoesOn) {
    const std::string call =
        R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"export_pdf"}})";
    relay_answer =
        ToolResult(std::unexpected(ToolError{ToolErrorCode::denied, "The user did not allow this."}));
    json::Value answer = ask(call);
    EXPECT_TRUE(answer.find("result")->find("isError")->as_bool());
    EXPECT_EQ(text_of(answer), "The user did not allow this.");

    relay_answer = std::unexpected(std::string("The app is not running."));
    answer = ask(call);
    EXPECT_TRUE(answer.find("result")->find("isError")->as_bool());
    EXPECT_EQ(text_of(answer), "The app is not running.");
    EXPECT_TRUE(ask(R"({"jsonrpc":"2.0","id":7,"method":"ping"})").find("result")->is_object());
}

TEST_F(McpSessionTest, AnswersProtocolFaultsAsJsonRpcErrors) {
    const std::vector<std::pair<std::string_view, int>> cases = {
        {"{oops", -32700},
        {"[]", -32600},
        {R"({"jsonrpc":"2.0","id":1,"method":7})", -32600},
        {R"({"jsonrpc":"2.0","id":1,"method":"resources/list"})", -32601},
        {R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"rm"}})", -32602},
        {R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"app_status","arguments":3}})",
         -32602},
    };
    for (const auto& [line, code] : cases) {
        const json::Value answer = ask(line);
        ASSERT_NE(answer.find("error"), nullptr) << line;
        EXPECT_EQ(answer.find("error")->find("code")->as_i64(), code) << line;
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(session.handle(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"));
}

}  // namespace
}  // namespace ai_bridge
