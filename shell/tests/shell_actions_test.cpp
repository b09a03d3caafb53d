#include "shell/shell_actions.hpp"

#include <gtest/gtest.h>

#include "base/json_value.hpp"

namespace shell {
namespace {

TEST(ShellActions, FourteenNamesAndOnlySetAppearanceRefusesJson) {
    gui::ActionRegistry registry;
    register_shell_actions(registry);
    const std::vector<std::string_view> expected = {"shell::CheckForUpdates",
                                                    "shell::SetAppearance",
                                                    "shell::ContactSupport",
                                                    "shell::CloseDocument",
                                                    "shell::ToggleAiConnect",
                                                    "shell::AiConnectSettings",
                                                    "shell::Quit",
                                                    "shell::ShowAll",
                                                    "shell::Minimize",
                                                    "shell::ZoomWindow",
                                                    "shell::OpenSettings",
                                                    "shell::About",
                                                    "shell::Hide",
                                                    "shell::HideOthers"};
    EXPECT_EQ(registry.names(), expected);

    const base::json::Value values[] = {base::json::Value(), base::json::Value::array()};
    for (const auto& data : values)
        for (std::string_view name : expected) {
            SCOPED_TRACE(name);
            auto built = registry.build(name, data);
            if (name == "shell::SetAppearance") {
                ASSERT_FALSE(built);
                EXPECT_EQ(built.error().to_string(), "shell::SetAppearance cannot be built from JSON");
            } else {
                ASSERT_TRUE(built);
                EXPECT_EQ(built->name(), name);
            }
        }
}

TEST(ShellActions, EqualByTypeAndByTheAppearanceByte) {
    using gui::BoxedAction;
    EXPECT_EQ(BoxedAction::of(SetAppearance{1}), BoxedAction::of(SetAppearance{1}));
    EXPECT_NE(BoxedAction::of(SetAppearance{1}), BoxedAction::of(SetAppearance{2}));
    EXPECT_EQ(BoxedAction::of(Quit{}), BoxedAction::of(Quit{}));
    EXPECT_NE(BoxedAction::of(Quit{}), BoxedAction::of(Hide{}));
    EXPECT_EQ(BoxedAction::of(SetAppearance{2}).as<SetAppearance>()->appearance, 2);
}

}  // namespace
}  // namespace shell
