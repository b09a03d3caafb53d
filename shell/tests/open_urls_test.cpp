#include "shell/open_urls.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(OpenUrls, FileUrlsBecomePathsAndTheRestIsDropped) {
    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"file:///home/ana/My%20Flyer.qrld", "/home/ana/My Flyer.qrld"},
        {"file:///tmp/100%25.qrld", "/tmp/100%.qrld"},
        {"file:///tmp/end%", "/tmp/end%"},
        {"file:///tmp/one%4", "/tmp/one%4"},
        {"file:///tmp/%zz%+5", "/tmp/%zz%+5"},
        {"file:///tmp/%FF", "/tmp/\xEF\xBF\xBD"},
        {"file://localhost/tmp/a.qrld", "/tmp/a.qrld"},
        {"file://server/share/a.qrld", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
        {"FILE:///tmp/a.qrld", std::nullopt},
        {"https://folvane.example/a.qrld", std::nullopt},
        {"file:/", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(file_url_path(c.url), c.path) << c.url;
}

TEST(OpenUrls, OneListInOrderEvenWhenEmptyAndNothingOnAClosedChannel) {
    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    const std::vector<std::string> urls = {"file:///b", "mailto:x@example.org", "file:///a"};
    open_urls_handler(urls, sender);
    open_urls_handler(std::vector<std::string>{"https://folvane.example"}, sender);
    EXPECT_EQ(receiver.try_recv(), (std::vector<std::string>{"/b", "/a"}));
    EXPECT_EQ(receiver.try_recv(), std::vector<std::string>{});
    { auto dropped = std::move(receiver); }
    open_urls_handler(urls, sender);  // nothing to see, nothing fails
}

TEST(OpenUrls, ArgumentsThatAreFileUrlsAreDecodedBeforeTheyAreTested) {
    const std::vector<std::string_view> arguments = {"file:///prog", "file:///tmp/a%20b.qrld", "plain.qrld",
                                                     "file://host/x"};
    EXPECT_EQ(decode_file_url_arguments(arguments),
              (std::vector<std::string>{"file:///prog", "/tmp/a b.qrld", "plain.qrld"}));
}

}  // namespace
}  // namespace shell
