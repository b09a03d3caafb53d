#include "quirel_app/editor/command_catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "quirel_app/editor/actions/catalogue.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor {
namespace {

std::vector<std::string> matching_titles(std::string_view query) {
    std::vector<std::string> titles;
    for (const CommandRow& row : command_catalogue())
        if (command_matches(row, query)) titles.emplace_back(row.title);
    return titles;
}

TEST(CommandCatalogue, RowsActionsAndKeysAreDistinct) {
    const std::vector<CommandRow> rows = command_catalogue();
    ASSERT_EQ(rows.size(), 126u);
    std::set<std::string_view> actions;
    std::set<std::string_view> keys;
    std::size_t with_keys = 0;
    for (const CommandRow& row : rows) {
        EXPECT_FALSE(row.title.empty());
        actions.insert(row.command.name());
        if (row.keys.empty()) continue;
        ++with_keys;
        EXPECT_TRUE(keys.insert(row.keys).second) << row.keys;
    }
    EXPECT_EQ(actions.size(), 126u);
    EXPECT_EQ(with_keys, 56u);
    EXPECT_EQ(rows.front().command.name(), "quirel::NewDocument");
    EXPECT_EQ(rows.back().command.name(), "quirel::ToolZoom");
    EXPECT_EQ(rows[119].keys, "\\");
}

TEST(CommandCatalogue, QueriesMatchTitlesOrTerms) {
    EXPECT_EQ(
        matching_titles("  PATH \u3000"),
        (std::vector<std::string>{"Text Along a Shape", "Join", "Cut Away the Front", "Keep the Overlap",
                                  "Remove the Overlap", "Cut Away the Back", "Pen"}));
    EXPECT_EQ(matching_titles("page").size(), 17u);
    EXPECT_EQ(matching_titles("page").front(), "Insert Cross-Reference…");
    EXPECT_EQ(matching_titles("toc"), std::vector<std::string>{"Table of Contents…"});
    EXPECT_EQ(matching_titles("contents, toc"), std::vector<std::string>{"Table of Contents…"});
    EXPECT_EQ(matching_titles(" \t").size(), 126u);
    EXPECT_TRUE(matching_titles("zzqq").empty());
}

TEST(CommandCatalogue, GermanTitlesAndEnglishTermsBothFind) {
    texts::set_ui_language(texts::Language::German);
    const std::vector<CommandRow> rows = command_catalogue();
    const std::string german(rows.front().title);
    const bool english_terms = command_matches(rows.front(), "new document");
    const bool german_title = command_matches(rows.front(), "NEUES DOKUMENT");
    const auto found = matching_titles("neues dokument");
    texts::set_ui_language(texts::Language::English);
    EXPECT_EQ(german, "Neues Dokument…");
    EXPECT_TRUE(english_terms);
    EXPECT_TRUE(german_title);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), german);
}

TEST(CommandCatalogue, LowerCasingIsUnicodeAware) {
    const CommandRow row{"Größe ändern", "", "", {}};
    EXPECT_TRUE(command_matches(row, "ÄNDERN"));
}

}  // namespace
}  // namespace quirel_app::editor
