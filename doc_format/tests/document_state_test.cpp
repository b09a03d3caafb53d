#include <gtest/gtest.h>

#include "doc_format/document_state.hpp"

namespace doc_format {
namespace {

using base::json::Value;

TEST(DocumentState, FromLayoutHasFreshMillimetreSettings) {
    const DocumentState state = document_from_layout(layout::model::Document{});
    EXPECT_EQ(state.settings->units, Units::Millimetres);
    EXPECT_TRUE(state.settings->extra.empty());
    EXPECT_TRUE(state.extra.empty());
    EXPECT_EQ(units_name(Units::Picas), "picas");
}

TEST(DocumentState, SettingsAreCopiedOnlyWhenShared) {
    DocumentState state = document_from_layout(layout::model::Document{});
    const Settings* own = &*state.settings;
    settings_make_mut(state).units = Units::Inches;
    EXPECT_EQ(&*state.settings, own);

    DocumentState copy = clone_document_state(state);
    EXPECT_TRUE(copy.settings.shares_with(state.settings));
    settings_make_mut(copy).units = Units::Points;
    EXPECT_EQ(state.settings->units, Units::Inches);
    EXPECT_EQ(copy.settings->units, Units::Points);
    EXPECT_FALSE(eq_document(state, copy));
}

TEST(DocumentState, EqualityIgnoresTheOrderOfKeptMembers) {
    DocumentState a = document_from_layout(layout::model::Document{});
    DocumentState b = document_from_layout(layout::model::Document{});
    a.extra.insert("x", Value(1));
    a.extra.insert("y", Value(2));
    b.extra.insert("y", Value(2));
    b.extra.insert("x", Value(1));
    settings_make_mut(a).extra.insert("s", Value("t"));
    EXPECT_FALSE(eq_document(a, b));
    settings_make_mut(b).extra.insert("s", Value("t"));
    EXPECT_TRUE(eq_document(a, b));
    b.layout.next_id = 9;
    EXPECT_FALSE(eq_document(a, b));
}

}  // namespace
}  // namespace doc_format
