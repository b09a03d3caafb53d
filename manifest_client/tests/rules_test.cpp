#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "manifest_client/digest.hpp"
#include "manifest_client/update_error.hpp"
#include "manifest_client/update_records.hpp"
#include "manifest_client/url_rule.hpp"
#include "manifest_client/version.hpp"

namespace manifest_client {
namespace {

TEST(AddressRule, HttpsAlwaysAndPlainHttpOnlyToThisComputerWhenAllowed) {
    struct Case {
        const char* url;
        bool without_loopback;
        bool with_loopback;
    };
    const Case cases[] = {
        {"https://", false, false},
        {"https://a", true, true},
        {"HTTPS://a", false, false},
        {"http://127.0.0.1/x", false, true},
        {"http://127.0.0.1:8080/m.json", false, true},
        {"http://localhost:1/", false, true},
        {"http://127.0.0.1", false, false},
        {"http://localhost/", false, false},
        {"http://localhost", false, false},
        {"http://127.0.0.10/", false, false},
        {"http://example.com/x", false, false},
        {"ftp://127.0.0.1/x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_allowed_url(false, c.url), c.without_loopback) << c.url;
        EXPECT_EQ(is_allowed_url(true, c.url), c.with_loopback) << c.url;
    }
}

TEST(VersionRule, ThreeDecimalPartsWithoutLeadingZerosOrSuffixes) {
    EXPECT_EQ(parse_version("1.2.1"), (Version{1, 2, 1}));
    EXPECT_EQ(parse_version("0.0.0"), (Version{0, 0, 0}));
    EXPECT_EQ(parse_version("999999999.0.10"), (Version{999999999, 0, 10}));
    for (const char* bad : {"1.2", "1.2.3.4", "1.2.3.", "01.2.3", "1.02.3", "1.2.3-beta", " 1.2.1",
                            "1.2.1234567890", "", "..", "1..2", "+1.2.3", "v1.2.3", "1.2.3 "}) {
        EXPECT_EQ(parse_version(bad), std::nullopt) << bad;
    }
}

TEST(VersionRule, NewerComparesPartsAsNumbers) {
    const Version current{1, 2, 1};
    EXPECT_TRUE(is_newer({1, 10, 0}, {1, 9, 9}));
    EXPECT_TRUE(is_newer({1, 2, 2}, current));
    EXPECT_TRUE(is_newer({1, 3, 0}, current));
    EXPECT_TRUE(is_newer({2, 0, 0}, current));
    EXPECT_FALSE(is_newer(current, current));
    EXPECT_FALSE(is_newer({1, 2, 0}, current));
    EXPECT_FALSE(is_newer({0, 99, 99}, current));
}

TEST(DigestHex, LowercaseWithLeadingZeros) {
    Sha256 digest{};
    digest[0] = 0x0a;
    digest[1] = 0xff;
    digest[31] = 0x01;
    const std::string hex = digest_hex(digest);
    EXPECT_EQ(hex.size(), 64u);
    EXPECT_EQ(hex.substr(0, 4), "0aff");
    EXPECT_EQ(hex.substr(60), "0001");
}

TEST(UpdateErrorText, PayloadsFillTheSentences) {
    EXPECT_EQ(UpdateError(UpdateError::ServerAnswered{204}).to_string(), "the server answered 204");
    EXPECT_EQ(UpdateError(UpdateError::Network{"too many redirects"}).to_string(),
              "network: too many redirects");
    EXPECT_EQ(UpdateError(UpdateError::Unreadable{"size"}).to_string(),
              "the update information is not readable: size");
}

TEST(UpdateRecords, ReadersAreStrictInBothForms) {
    struct Case {
        const char* text;
        const char* error;  // nullptr: read
    };
    const Case envelopes[] = {
        {R"({"manifest":"bQ==","key":"k","signature":"cw=="})", nullptr},
        {R"(["bQ==","k","cw=="])", nullptr},
        {R"(["bQ==","k"])", "invalid length 2, expected struct Envelope with 3 elements"},
        {R"(["bQ==","k","cw==","x"])", "invalid length 4, expected fewer elements in array"},
        {R"({"manifest":"bQ==","key":"k"})", "missing field `signature`"},
        {R"({"manifest":"bQ==","key":"k","key":"j","signature":"cw=="})", "duplicate field `key`"},
        {R"({"manifest":"bQ==","key":"k","signature":"cw==","x":1})",
         "unknown field `x`, expected one of `manifest`, `key`, `signature`"},
        {R"({"manifest":1,"key":"k","signature":"cw=="})", "invalid type: integer `1`, expected a string"},
        {R"({"manifest":"bQ==","key":"k","signature":"cw=="} x)", "trailing characters at line 1 column 50"},
        {"7", "invalid type: integer `7`, expected struct Envelope"},
    };
    for (const Case& c : envelopes) {
        auto read = read_envelope(c.text);
        if (c.error == nullptr) {
            ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error();
            EXPECT_EQ(read->key, "k");
        } else {
            ASSERT_FALSE(read.has_value()) << c.text;
            EXPECT_EQ(read.error(), c.error) << c.text;
        }
    }
}

TEST(UpdateRecords, ManifestNotesAreOptionalAndALaterFileEntryWins) {
    auto read = read_manifest(R"({"format":1,"product":"P","version":"1.2.2","files":{
        "linux":{"url":"https://a/1","sha256":"x","size":1},"linux":{"url":"https://a/2","sha256":"y","size":2}}})");
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(read->notes, std::nullopt);
    ASSERT_EQ(read->files.size(), 1u);
    EXPECT_EQ(read->files.at("linux").url, "https://a/2");

    auto with_null = read_manifest(R"(["1" ,"P","1.2.2",null,{}])");
    ASSERT_FALSE(with_null.has_value());
    EXPECT_EQ(with_null.error(), "invalid type: string \"1\", expected u32");
    auto array_form = read_manifest(R"([1,"P","1.2.2",null,{"linux":["https://a","s",3]}])");
    ASSERT_TRUE(array_form.has_value()) << array_form.error();
    EXPECT_EQ(array_form->files.at("linux").size, 3u);
    EXPECT_EQ(read_manifest(R"([1,"P","1.2.2",{}])").error(),
              "invalid length 4, expected struct Manifest with 5 elements");
    EXPECT_EQ(read_manifest(R"({"format":-1,"product":"P","version":"1","files":{}})").error(),
              "invalid value: integer `-1`, expected u32");
    EXPECT_EQ(
        read_manifest(
            R"({"format":1,"product":"P","version":"1","files":{"a":{"url":"u","sha256":"s","size":1,"size":2}}})")
            .error(),
        "duplicate field `size`");
    EXPECT_EQ(read_manifest(R"({"format":1,"product":"P","version":"1","files":{"a":["u","s"]}})").error(),
              "invalid length 2, expected struct Asset with 3 elements");
}

}  // namespace
}  // namespace manifest_client
