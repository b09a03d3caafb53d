#include "layout/model/link_address.hpp"

#include <gtest/gtest.h>

namespace layout::model {
namespace {

TEST(LinkAddress, ScriptAndLocalAddressesAreNotFollowed) {
    struct Case {
        const char* address;
        bool followable;
    };
    const Case cases[] = {
        {"https://example.org/a?b=1", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"mailto:someone@example.org", true},
        {"ftp://files.example.org/x", true},
        {"chapter 2", true},  // no scheme: nothing for a reader to run
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {" \tjava\nscript:alert(1)", false},
        {"vbscript:msgbox(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"file:///etc/passwd", false},
        {"FILE:/home", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_followable_address(c.address), c.followable) << c.address;
    EXPECT_TRUE(is_followable(Link{PageLink{3}}));
    EXPECT_FALSE(is_followable(Link{UrlLink{"javascript:void(0)"}}));
}

}  // namespace
}  // namespace layout::model
