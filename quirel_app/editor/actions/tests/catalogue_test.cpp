#include "quirel_app/editor/actions/catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/json_value.hpp"
#include "shell/shell_actions.hpp"

namespace quirel_app::editor {
namespace {

struct CatalogueRow {
    std::string_view name;
    std::type_index type;
    std::string_view handler;
};

const std::vector<CatalogueRow>& catalogue() {
#define FOLVANE_ROW(type, handler) CatalogueRow{quirel::type::action_name, typeid(quirel::type), #handler},
    static const std::vector<CatalogueRow> rows = {FOLVANE_EDITOR_ACTIONS(FOLVANE_ROW)};
#undef FOLVANE_ROW
    return rows;
}

// The handler of quirel::X is on_ and X in snake case, digits staying with the word before.
std::string handler_name(std::string_view action_name) {
    std::string_view name = action_name.substr(std::string_view("quirel::").size());
    std::string handler = "on_";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            if (i > 0) handler += '_';
            handler += static_cast<char>(c - 'A' + 'a');
        } else {
            handler += c;
        }
    }
    return handler;
}

TEST(EditorActionCatalogue, OneHundredSeventyEightDistinctNamesInOrder) {
    const auto& rows = catalogue();
    ASSERT_EQ(rows.size(), 178u);
    EXPECT_EQ(rows.front().name, "quirel::ExportPdf");
    EXPECT_EQ(rows[3].name, "quirel::Undo");
    EXPECT_EQ(rows[57].name, "quirel::Rotate180");
    EXPECT_EQ(rows.back().name, "quirel::SaveAs");

    std::set<std::string_view> names;
    std::set<std::type_index> types;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        names.insert(row.name);
        types.insert(row.type);
        EXPECT_EQ(row.handler, handler_name(row.name));
    }
    EXPECT_EQ(names.size(), 178u);
    EXPECT_EQ(types.size(), 178u);
    EXPECT_EQ(handler_name("quirel::AlignHCenter"), "on_align_h_center");
    EXPECT_EQ(handler_name("quirel::Rotate180"), "on_rotate180");
}

TEST(EditorActionCatalogue, RegistryFindsEachNameOnce) {
    gui::ActionRegistry registry;
    register_editor_action_types(registry);
    const auto& registered = registry.names();
    ASSERT_EQ(registered.size(), 178u);

    const base::json::Value null_value;
    for (std::size_t i = 0; i < catalogue().size(); ++i) {
        const auto& row = catalogue()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(registered[i], row.name);
        EXPECT_EQ(registry.name_of(row.type), row.name);
        auto built = registry.build(row.name, null_value);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->type(), row.type);
        EXPECT_EQ(built->name(), row.name);
    }
}

TEST(EditorActionCatalogue, UndoIsBuiltFromAnyJsonValue) {
    gui::ActionRegistry registry;
    register_editor_action_types(registry);
    const auto undo = gui::BoxedAction::of(quirel::Undo{});
    auto object = base::json::Value::object();
    object.insert("steps", base::json::Value(2));
    auto array = base::json::Value::array();
    array.push_back(base::json::Value(true));
    const base::json::Value values[] = {base::json::Value(), base::json::Value(3),
                                        base::json::Value(std::string("twice")), array, object};
    for (const auto& value : values) {
        auto built = registry.build("quirel::Undo", value);
        ASSERT_TRUE(built);
        EXPECT_EQ(*built, undo);
    }
}

TEST(EditorActionCatalogue, EqualExactlyWhenOfOneType) {
    using gui::BoxedAction;
    const auto redo = BoxedAction::of(quirel::Redo{});
    EXPECT_EQ(redo, BoxedAction::of(quirel::Redo{}));
    EXPECT_NE(redo, BoxedAction::of(quirel::Undo{}));
    EXPECT_NE(redo, BoxedAction::of(shell::CloseDocument{}));

    const auto zoom_in = BoxedAction::of(quirel::ZoomIn{});
    const BoxedAction copy = zoom_in;
    EXPECT_EQ(copy, zoom_in);
    EXPECT_EQ(copy.name(), "quirel::ZoomIn");
    EXPECT_EQ(copy.data(), zoom_in.data());  // one shared instance: boxing allocated nothing
}

}  // namespace
}  // namespace quirel_app::editor
