#include <gtest/gtest.h>

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/base64.hpp"
#include "manifest_client/tests/loopback_server.hpp"
#include "manifest_client/tests/signing_tool.hpp"
#include "manifest_client/update_offer.hpp"

namespace manifest_client {
namespace {

using testing::http_reply;

const Product product{"Tavril-quirel", {1, 2, 1}, "linux"};
const std::string sha = std::string(64, 'a');

std::string asset(std::string_view url = "https://example.test/f", std::string_view sha256 = sha,
                  std::uint64_t size = 1000) {
    return fmt::format(R"({{"url":"{}","sha256":"{}","size":{}}})", url, sha256, size);
}

std::string manifest(std::string_view version, std::string_view files, std::string_view format = "1") {
    return fmt::format(
        R"({{"format":{},"product":"Tavril-quirel","version":"{}","notes":"n","files":{{{}}}}})", format,
        version, files);
}

// A loopback server whose reply each case sets, and a test key trusted under "test-1".
struct Fixture {
    testing::SigningKey signer;
    std::vector<TrustedKey> keys{{"other", testing::SigningKey().public_key}, {"test-1", signer.public_key}};
    std::mutex mutex;
    std::string reply;
    testing::LoopbackServer server{[this](const std::string&) {
        std::lock_guard lock(mutex);
        return reply;
    }};
    HttpAgent agent = new_http_agent("Tavril-quirel/1.2.1 (linux)", true);

    auto fetch(std::string answer) {
        {
            std::lock_guard lock(mutex);
            reply = std::move(answer);
        }
        return fetch_update_offer(agent, server.url(), keys, product);
    }
    auto fetch_signed(const std::string& manifest_text) {
        return fetch(http_reply(200, signer.envelope("test-1", manifest_text)));
    }
};

std::string error_text(const std::expected<std::optional<UpdateOffer>, UpdateError>& result) {
    return result ? "no error" : result.error().to_string();
}

TEST(FetchUpdateOffer, ANewerSignedVersionForThisComputerIsOffered) {
    Fixture f;
    auto offer = f.fetch_signed(manifest("1.2.2", R"("linux":)" + asset() + R"(,"windows":)" + asset()));
    ASSERT_TRUE(offer.has_value()) << offer.error().to_string();
    ASSERT_TRUE(offer->has_value());
    EXPECT_EQ(**offer, (UpdateOffer{{1, 2, 2}, "https://example.test/f", sha, 1000, "n"}));
    const std::string head = f.server.heads().back();
    EXPECT_NE(head.find("GET /update.json "), std::string::npos);
    EXPECT_NE(head.find("User-Agent: Tavril-quirel/1.2.1 (linux)\r\n"), std::string::npos);
    EXPECT_NE(head.find("Accept: application/json\r\nCache-Control: no-cache\r\n"), std::string::npos);

    // The same version, or a newer one without an entry for this computer: nothing to offer.
    auto same = f.fetch_signed(manifest("1.2.1", R"("linux":)" + asset()));
    ASSERT_TRUE(same.has_value()) << same.error().to_string();
    EXPECT_EQ(*same, std::nullopt);
    auto elsewhere = f.fetch_signed(manifest("1.2.2", R"("macos":)" + asset()));
    ASSERT_TRUE(elsewhere.has_value()) << elsewhere.error().to_string();
    EXPECT_EQ(*elsewhere, std::nullopt);
    auto no_files = f.fetch_signed(manifest("1.2.2", ""));
    ASSERT_TRUE(no_files.has_value());
    EXPECT_EQ(*no_files, std::nullopt);
}

TEST(FetchUpdateOffer, ExchangeFailuresAreStatusOrNetwork) {
    Fixture f;
    EXPECT_EQ(error_text(f.fetch(http_reply(204, ""))), "the server answered 204");
    EXPECT_EQ(error_text(f.fetch(http_reply(404, "gone"))), "the server answered 404");

    // Too large never reaches the envelope reader.
    const std::string big = error_text(f.fetch(http_reply(200, "{" + std::string(65536, ' '))));
    EXPECT_TRUE(big.starts_with("network: ") || big == "the update information is not readable: too large")
        << big;
    EXPECT_EQ(big, "network: the response body is larger than request limit: 65536");

    // Always redirected: the sixth redirect fails.
    std::string redirect = http_reply(302, "", "Location: " + f.server.url() + "\r\n");
    const int before = f.server.connections();
    EXPECT_EQ(error_text(f.fetch(redirect)), "network: too many redirects");
    EXPECT_EQ(f.server.connections() - before, 6);
}

TEST(FetchUpdateOffer, EnvelopeKeyAndSignatureAreChecked) {
    Fixture f;
    const std::string good = manifest("1.2.2", R"("linux":)" + asset());
    EXPECT_EQ(error_text(f.fetch(http_reply(200, f.signer.envelope("TEST-1", good)))),
              "the update information is signed with a key this app does not know");

    const std::string short_signature = base::base64::encode(std::string(63, 'x'));
    EXPECT_EQ(error_text(f.fetch(http_reply(200, R"({"manifest":")" + base::base64::encode(good) +
                                                     R"(","key":"test-1","signature":")" + short_signature +
                                                     R"("})"))),
              "the update information's signature does not match");

    std::string reserialised = good;
    reserialised.insert(1, " ");
    EXPECT_EQ(error_text(f.fetch(http_reply(200, f.signer.envelope("test-1", good, reserialised)))),
              "the update information's signature does not match");

    std::string fourth = f.signer.envelope("test-1", good);
    fourth.insert(fourth.size() - 1, R"(,"x":1)");
    EXPECT_EQ(error_text(f.fetch(http_reply(200, fourth))),
              "the update information is not readable: unknown field `x`, expected one of `manifest`, `key`, "
              "`signature`");

    // Unpadded base64 of the manifest does not decode.
    std::string unpadded = R"({"manifest":")" + base::base64::encode(std::string_view("ab")) +
                           R"(","key":"test-1",)" + R"("signature":")" + f.signer.sign("ab") + R"("})";
    unpadded.erase(unpadded.find('='), 1);
    EXPECT_EQ(error_text(f.fetch(http_reply(200, unpadded))),
              "the update information is not readable: manifest is not base64");
}

TEST(FetchUpdateOffer, TheSignedManifestIsChecked) {
    Fixture f;
    const std::string linux_entry = R"("linux":)" + asset();
    struct Case {
        std::string manifest;
        std::string error;
    };
    const std::vector<Case> cases = {
        {manifest("1.2.2", linux_entry, "2"), "the update information is not readable: format 2"},
        {manifest("1.2.2", linux_entry, "-1"),
         "the update information is not readable: invalid value: integer `-1`, expected u32"},
        {R"({"format":1,"product":"Other","version":"1.2.2","files":{}})",
         "the update information is for another product"},
        {manifest("1.2", linux_entry), "the update information is not readable: version 1.2"},
        {manifest("1.2.2", R"("linux":)" + asset("https://a", sha, 0)),
         "the update information is not readable: size"},
        {manifest("1.2.2", R"("linux":)" + asset("https://a", sha, 2147483649)),
         "the update information is not readable: size"},
        {manifest("1.2.2", R"("linux":)" + asset("https://a", std::string(64, 'A'))),
         "the update information is not readable: sha256"},
        {manifest("1.2.2", linux_entry + R"(,"windows":)" + asset("http://example.test/f")),
         "an update file is not offered over HTTPS"},
        // The largest size is accepted, and an old version is checked as strictly as a new one.
        {manifest("1.2.2", R"("linux":)" + asset("https://a", sha, 2147483648)), "no error"},
        {manifest("1.0.0", R"("a":)" + asset("https://a", "abc")),
         "the update information is not readable: sha256"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_text(f.fetch_signed(c.manifest)), c.error) << c.manifest;
}

TEST(FetchUpdateOffer, PlainHttpWithoutLoopbackIsRefusedBeforeAnyConnection) {
    Fixture f;
    const HttpAgent strict = new_http_agent("Tavril-quirel/1.2.1 (linux)", false);
    auto result = fetch_update_offer(strict, f.server.url(), f.keys, product);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<UpdateError::NotHttps>());
    EXPECT_EQ(f.server.connections(), 0);
}

TEST(TrustedKeys, OnlyCurvePointsOfLargeOrderAreUsable) {
    testing::SigningKey signer;
    EXPECT_TRUE(is_usable_public_key(signer.public_key));
    PublicKey neutral{};
    neutral[0] = 1;
    EXPECT_FALSE(is_usable_public_key(neutral));
    PublicKey order_two{};  // y = -1
    order_two = {0xec, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f};
    EXPECT_FALSE(is_usable_public_key(order_two));
    PublicKey off_curve{};
    off_curve[0] = 2;  // y = 2 has no x on the curve
    EXPECT_FALSE(is_usable_public_key(off_curve));
}

}  // namespace
}  // namespace manifest_client
