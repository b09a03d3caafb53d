#include <gtest/gtest.h>

#include "ai_bridge/frame.hpp"
#include "ai_bridge/protocol.hpp"
#include "ai_bridge/tool_catalogue.hpp"
#include "ai_bridge/tool_error.hpp"
#include "base/json_parse.hpp"

namespace ai_bridge {
namespace {

TEST(ToolCatalogue, ListsTheFourteenToolsInOrderWithTheirFlags) {
    const std::vector<std::string> expected = {"app_status",     "list_pages",   "list_frames",
                                               "list_stories",   "list_styles",  "check_spelling",
                                               "get_story_text", "place_text",   "apply_paragraph_style",
                                               "insert_pages",   "delete_pages", "apply_template",
                                               "replace_text",   "export_pdf"};
    EXPECT_EQ(tool_names(), expected);
    const auto catalogue = tool_catalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(catalogue[i].name);
        const std::uint8_t flags = i < 7 ? 0 : (catalogue[i].name == "export_pdf" ? 3 : 1);
        EXPECT_EQ(catalogue[i].flags, flags);
        EXPECT_FALSE(catalogue[i].title.empty());
        const base::json::Value schema = catalogue[i].schema();
        ASSERT_TRUE(schema.is_object());
        EXPECT_EQ(schema.find("type")->as_string(), "object");
        // Every required field is described.
        if (const auto* required = schema.find("required")) {
            for (const auto& field : required->items()) {
                EXPECT_NE(schema.find("properties")->find(field.as_string()), nullptr) << field.as_string();
            }
        }
    }
    EXPECT_EQ(find_tool("replace_text")->title, "Find and replace");
    EXPECT_EQ(find_tool("Replace_text"), nullptr);
}

TEST(ToolError, HasThirteenCodesWithWireAndLogNames) {
    const std::vector<std::pair<std::string_view, std::string_view>> names = {
        {"denied", "Denied"},
        {"expired", "Expired"},
        {"busy", "Busy"},
        {"off", "Off"},
        {"no_document", "NoDocument"},
        {"restricted", "Restricted"},
        {"invalid_arguments", "InvalidArguments"},
        {"unknown_tool", "UnknownTool"},
        {"not_found", "NotFound"},
        {"rate_limited", "RateLimited"},
        {"too_large", "TooLarge"},
        {"cancelled", "Cancelled"},
        {"failed", "Failed"}};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto code = static_cast<ToolErrorCode>(i);
        EXPECT_EQ(wire_name(code), names[i].first);
        EXPECT_EQ(log_name(code), names[i].second);
        EXPECT_EQ(parse_wire_name(names[i].first), code);
    }
    EXPECT_EQ(parse_wire_name("Denied"), std::nullopt);
}

TEST(Frames, AreCutFromAStreamHoweverItArrives) {
    const std::string stream = encode_frame("{\"a\":1}") + encode_frame("") + encode_frame("[2]");
    EXPECT_EQ(stream.substr(0, 4), std::string("\0\0\0\7", 4));
    for (std::size_t step : {std::size_t{1}, std::size_t{3}, stream.size()}) {
        FrameDecoder decoder(64);
        std::vector<std::string> messages;
        for (std::size_t at = 0; at < stream.size(); at += step) {
            decoder.feed(std::string_view(stream).substr(at, step));
            while (auto next = decoder.next()) {
                if (!*next) break;
                messages.push_back(**next);
            }
        }
        EXPECT_EQ(messages, (std::vector<std::string>{"{\"a\":1}", "", "[2]"})) << step;
        EXPECT_TRUE(decoder.empty());
    }
}

TEST(Frames, ALengthPastTheLimitIsRefusedBeforeItsBody) {
    FrameDecoder decoder(8);
    decoder.feed(encode_frame("12345678"));
    EXPECT_EQ(**decoder.next(), "12345678");
    decoder.feed(std::string("\0\0\0\x09", 4));
    auto refused = decoder.next();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().length, 9u);
}

TEST(Protocol, MessagesReadBackAsWritten) {
    auto hello = protocol::parse_client_message(protocol::write_hello({"Claude", "ab12"}));
    ASSERT_TRUE(hello);
    EXPECT_EQ(std::get<protocol::Hello>(*hello).name, "Claude");
    EXPECT_EQ(std::get<protocol::Hello>(*hello).secret, "ab12");

    base::json::Value arguments = base::json::Value::object();
    arguments.insert("find", "a\"b");
    auto call = protocol::parse_client_message(protocol::write_call({42, "replace_text", arguments}));
    ASSERT_TRUE(call);
    EXPECT_EQ(std::get<protocol::Call>(*call).id, 42u);
    EXPECT_EQ(std::get<protocol::Call>(*call).arguments, arguments);

    const ToolOutput output{"done", base::json::Value(7), Image{"image/png", {0, 1, 2, 255}}};
    auto reply = protocol::parse_server_message(protocol::write_reply({9, output}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(std::get<protocol::Reply>(*reply).result, ToolResult(output));

    const ToolError error{ToolErrorCode::not_found, "There is no such story."};
    auto failed = protocol::parse_server_message(protocol::write_reply({10, std::unexpected(error)}));
    ASSERT_TRUE(failed);
    EXPECT_EQ(std::get<protocol::Reply>(*failed).result, ToolResult(std::unexpected(error)));
}

TEST(Protocol, RefusesMalformedMessages) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"{\"type\":", "the message is not valid JSON (EOF while parsing a value at line 1 column 9)"},
        {"\xff", "the message is not valid JSON (not UTF-8)"},
        {"[1]", "the message is not a JSON object"},
        {"{\"type\":\"shout\"}", "the message type \"shout\" is unknown"},
        {"{\"type\":\"hello\",\"name\":\"x\"}", "the message has no valid \"secret\""},
        {"{\"type\":\"call\",\"id\":-1,\"tool\":\"x\"}", "the message has no valid \"id\""},
        {"{\"type\":\"call\",\"id\":1,\"tool\":\"x\",\"arguments\":[1]}",
         "the message has no valid \"arguments\""},
    };
    for (const auto& [text, sentence] : cases) {
        auto parsed = protocol::parse_client_message(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().to_string(), sentence);
    }
}

}  // namespace
}  // namespace ai_bridge
