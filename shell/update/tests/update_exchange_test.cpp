#include <gtest/gtest.h>

#include "manifest_client/tests/loopback_server.hpp"
#include "manifest_client/tests/signing_tool.hpp"
#include "shell/update/tests/update_fixture.hpp"
#include "shell/update/updates.hpp"

namespace shell::update {
namespace {

TEST(UpdateExchange, AsksAsThisProductAndPlatformAndFindsTheLinuxEntry) {
    set_app(testing::test_app_info());
    manifest_client::testing::SigningKey signer;
    const std::string manifest =
        R"({"format":1,"product":"Tavril-quirel","version":"1.3.0","files":{"linux":)"
        R"({"url":"https://example.test/f","sha256":")" +
        std::string(64, 'b') + R"(","size":5}}})";
    manifest_client::testing::LoopbackServer server([&](const std::string&) {
        return manifest_client::testing::http_reply(200, signer.envelope("k", manifest));
    });
    const UpdateConfig config{server.url(), {{"k", signer.public_key}}, true};
    auto result = run_update_exchange(config);
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->version, (manifest_client::Version{1, 3, 0}));
    EXPECT_NE(server.heads().at(0).find("User-Agent: Tavril-quirel/1.2.1 (linux)\r\n"), std::string::npos);

    // The update check's own configuration never allows plain HTTP.
    auto refused = run_update_exchange({server.url(), config.keys, false});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().to_string(), "an update file is not offered over HTTPS");
    EXPECT_EQ(server.connections(), 1);
}

}  // namespace
}  // namespace shell::update
