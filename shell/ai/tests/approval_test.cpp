#include "shell/ai/approval.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "shell/ai/shown_text.hpp"
#include "texts/language.hpp"

namespace shell::ai::approval {
namespace {

using gui_kit::testing::FunctionView;
using gui_kit::testing::KitHarness;

gui::AnyElement empty_page(gui::Window&, gui::Context<FunctionView>&) {
    return gui::div().size_full().into_element();
}

std::vector<std::string> numbered(std::string_view prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(std::string(prefix) + " " + std::to_string(i));
    return lines;
}

std::size_t occurrences(const std::string& text, std::string_view word) {
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// A dialog in its own window, with the element tree of the first frame that shows it.
struct OpenDialog {
    KitHarness h{empty_page, {640, 620}};
    std::pair<AnswerSender, base::mpsc::Receiver<ApprovalAnswer>> channel =
        base::mpsc::bounded<ApprovalAnswer>(1);

    std::string open(const ApprovalRequest& request, std::uint8_t flags = 1,
                     std::string assistant = "Claude") {
        (void)h.app.update_window(h.window_id, [&](gui::Window& w, gui::App& app) {
            open_approval_dialog(w, app, clip_request(request), SharedText(assistant), channel.first, flags);
        });
        h.redraw();
        return gui::headless::dump_tree(h.window());
    }
};

// The assistant's name and the texts it supplies can neither hide, reorder nor pass for the app's.
TEST(ApprovalView, NamesAndPreviewsShowWhatTheAssistantSentAsItIs) {
    const std::string fsi = "\u2068";
    const std::string pdi = "\u2069";
    const struct {
        std::string name;
        std::string title;
    } names[] = {
        {"Claude", fsi + "Claude" + pdi + " wants to do this"},
        {"\u3164\u3164", fsi + "Unnamed assistant" + pdi + " wants to do this"},  // Hangul fillers
        {" \u2800\u00A0\u0301", fsi + "Unnamed assistant" + pdi + " wants to do this"},
        {"\u05D0\u05D1\u05D2 1", fsi + "\u05D0\u05D1\u05D2 1" + pdi + " wants to do this"},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        OpenDialog dialog;
        ApprovalRequest request;
        request.summary = "Summary";
        const std::string tree = dialog.open(request, 1, c.name);
        EXPECT_NE(tree.find(c.title), std::string::npos) << tree;
    }

    // A long name is cut to the dialog's width; the rest of the title stays whole.
    const std::string wide(64, 'W');
    const auto width_of = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
    const std::string cut = with_assistant_name("{client} wants to do this", wide, width_of, 448);
    EXPECT_LE(width_of(cut), 448);
    EXPECT_TRUE(cut.starts_with(fsi + "WWW"));
    EXPECT_TRUE(cut.ends_with("\u2026" + pdi + " wants to do this")) << cut;
    EXPECT_EQ(with_assistant_name("{client} wants to do this", "Claude", width_of, 448),
              fsi + "Claude" + pdi + " wants to do this");
    {
        OpenDialog dialog;
        ApprovalRequest request;
        request.summary = "Summary";
        const std::string tree = dialog.open(request, 1, wide);
        EXPECT_EQ(tree.find(wide), std::string::npos);
        EXPECT_NE(tree.find("\u2026" + pdi + " wants to do this"), std::string::npos);
    }

    const struct {
        std::string line;
        std::string shown;
    } previews[] = {
        {"Replace with: a\tb\ac\x1b[2Jd", "Replace with: a<TAB>b<BEL>c<ESC>[2Jd"},
        {"Replace with: y\r\nFind: z\x7f", "Replace with: y<CR><LF>Find: z<DEL>"},
        {"one\u2028two\u2029three", "one<U+2028>two<U+2029>three"},
        {"\u202Eevil\u200B", "<U+202E>evil<U+200B>"},
        {"next\u0085line\x7f", "next<U+0085>line<DEL>"},
        {"plain é text", "plain é text"},
    };
    for (const auto& c : previews) {
        SCOPED_TRACE(c.line);
        ApprovalRequest request;
        request.preview = {c.line};
        EXPECT_EQ(clip_request(request).preview, std::vector<std::string>{c.shown});
    }
}

// A word wider than the preview box wraps inside it instead of running out of sight.
TEST(ApprovalView, AWordWiderThanThePreviewWrapsInsideIt) {
    const auto width_of = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
    const std::string zwsp = "\u200B";
    EXPECT_EQ(wrappable_preview_line("short words  stay", width_of, 100), "short words  stay");
    EXPECT_EQ(wrappable_preview_line("ab WWWWWWWWWWW cd", width_of, 100),
              "ab W" + zwsp + "W" + zwsp + "W" + zwsp + "W" + zwsp + "W" + zwsp + "W" + zwsp + "W" + zwsp +
                  "W" + zwsp + "W" + zwsp + "W" + zwsp + "W cd");
    EXPECT_EQ(
        wrappable_preview_line("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", width_of, 100),
        "\u00e9" + zwsp + "\u00e9" + zwsp + "\u00e9" + zwsp + "\u00e9" + zwsp + "\u00e9" + zwsp + "\u00e9");

    // In the dialog: one line of 200 letters takes several lines of the box.
    const auto box_height = [](std::string line) {
        OpenDialog dialog;
        ApprovalRequest request;
        request.summary = "Replace the text in frame 12";
        request.preview = {std::move(line)};
        (void)dialog.open(request);
        const gui::FrameNode* box = dialog.h.window().frame_record().find("ai-approval-preview");
        return box ? box->bounds.size.height : 0.0f;
    };
    const float one_line = box_height("short");
    ASSERT_GT(one_line, 0);
    EXPECT_GE(box_height(std::string(200, 'W')), one_line + 3 * 16);
}

TEST(ClipPreviewText, KeepsTwoHundredCharactersAndMarksTheCut) {
    std::string two_hundred;
    for (int i = 0; i < 200; ++i) two_hundred += "é";
    EXPECT_EQ(clip_preview_text(two_hundred), two_hundred);
    EXPECT_EQ(clip_preview_text(two_hundred + "é"), two_hundred + "…");
    EXPECT_EQ(clip_preview_text(two_hundred + two_hundred), two_hundred + "…");
    EXPECT_EQ(clip_preview_text(""), "");
}

TEST(ApprovalView, PreviewShowsTwelveLinesAndCountsTheRest) {
    const struct {
        int lines;
        const char* more;  // none: no "more" line
    } cases[] = {{12, nullptr}, {13, "and 1 more"}, {40, "and 28 more"}};
    for (const auto& c : cases) {
        OpenDialog dialog;
        ApprovalRequest request;
        request.summary = "Place text in frame 3";
        request.preview = numbered("Preview line", c.lines);
        const std::string tree = dialog.open(request);
        EXPECT_NE(tree.find("ai-approval-preview"), std::string::npos) << c.lines;
        EXPECT_NE(tree.find("Preview line 12"), std::string::npos) << c.lines;
        EXPECT_EQ(tree.find("Preview line 13"), std::string::npos) << c.lines;
        if (c.more) {
            EXPECT_NE(tree.find(c.more), std::string::npos) << c.lines;
        } else {
            EXPECT_EQ(tree.find(" more"), std::string::npos) << c.lines;
        }
    }
}

TEST(ApprovalView, ShowsEightChangeLinesAndOnlyTheButtonsTheToolAllows) {
    OpenDialog one_step;
    ApprovalRequest request;
    request.summary = "Find and replace";
    request.changes = numbered("Change", 10);
    request.document = "Field Notes";
    request.undoable = true;
    std::string tree = one_step.open(request, 1);
    EXPECT_NE(tree.find("Change 8"), std::string::npos);
    EXPECT_EQ(tree.find("Change 9"), std::string::npos);
    EXPECT_EQ(occurrences(tree, "Change "), 8u);
    EXPECT_NE(tree.find("\u2068Claude\u2069 wants to do this"), std::string::npos);
    EXPECT_NE(tree.find("Document: Field Notes"), std::string::npos);
    EXPECT_NE(tree.find("You can undo this afterwards with Undo."), std::string::npos);
    EXPECT_NE(tree.find("ai-allow-session"), std::string::npos);

    OpenDialog export_file;
    ApprovalRequest bare;
    bare.summary = "Export PDF";
    tree = export_file.open(bare, 3);
    EXPECT_NE(tree.find("ai-deny"), std::string::npos);
    EXPECT_NE(tree.find("ai-allow-once"), std::string::npos);
    EXPECT_EQ(tree.find("ai-allow-session"), std::string::npos);
    EXPECT_EQ(tree.find("ai-approval-preview"), std::string::npos);
    EXPECT_EQ(tree.find("Document:"), std::string::npos);
    EXPECT_EQ(tree.find("undo"), std::string::npos);
}

TEST(ApprovalView, TheLanguageByteChoosesTheTexts) {
    const struct {
        std::uint8_t byte;
        const char* title;
        const char* deny;
    } cases[] = {{7, "\u2068Claude\u2069 wants to do this", "Don’t Allow"},
                 {8, "\u2068Claude\u2069 möchte Folgendes tun", "Nicht erlauben"}};
    for (const auto& c : cases) {
        texts::set_ui_language(static_cast<texts::Language>(c.byte));
        OpenDialog dialog;
        ApprovalRequest request;
        request.summary = "Insert pages";
        const std::string tree = dialog.open(request);
        texts::set_ui_language(texts::Language::English);
        EXPECT_NE(tree.find(c.title), std::string::npos) << int(c.byte);
        EXPECT_NE(tree.find(c.deny), std::string::npos) << int(c.byte);
    }
}

TEST(ApprovalView, AButtonsAnswerClosesTheDialogAndTheCloseCallbacksDenyIsRefused) {
    OpenDialog dialog;
    ApprovalRequest request;
    request.summary = "Insert pages";
    dialog.open(request);
    ASSERT_EQ(gui_kit::open_dialog_count(dialog.h.app, dialog.h.window_id), 1u);
    ASSERT_TRUE(dialog.h.input().click("ai-allow-once"));
    EXPECT_EQ(gui_kit::open_dialog_count(dialog.h.app, dialog.h.window_id), 0u);
    auto answer = dialog.channel.second.try_recv();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, ApprovalAnswer::AllowOnce);
    EXPECT_FALSE(dialog.channel.second.try_recv());
}

TEST(ApprovalView, EscapeSendsDeny) {
    OpenDialog dialog;
    ApprovalRequest request;
    request.summary = "Delete pages";
    dialog.open(request);
    dialog.h.input().press("escape");
    EXPECT_EQ(gui_kit::open_dialog_count(dialog.h.app, dialog.h.window_id), 0u);
    auto answer = dialog.channel.second.try_recv();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, ApprovalAnswer::Deny);
}

void compare_dialog(gui_kit::ThemeMode mode, const char* name) {
    OpenDialog dialog;
    gui_kit::set_theme_mode(dialog.h.app, mode);
    ApprovalRequest request;
    request.summary = "Puts the new opening paragraph into the story of frame 2, in place of its text.";
    request.changes = {"Replaces 3 paragraphs in “Welcome”", "Keeps the paragraph styles"};
    request.preview = numbered("Autumn opening hours, line", 14);
    request.document = "Club newsletter";
    request.undoable = true;
    dialog.open(request);
    const std::filesystem::path reference =
        std::filesystem::path(FOLVANE_SOURCE_DIR) / "shell/ai/tests/data" / name;
    if (std::getenv("FOLVANE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(gui::headless::save_png(dialog.h.window(), reference));
    }
    auto difference = gui::headless::compare_with_png(dialog.h.window(), reference, 8);
    ASSERT_TRUE(difference.has_value()) << difference.error();
    EXPECT_LT(difference->differing_fraction, 0.002)
        << "max channel difference " << difference->max_channel_difference;
}

TEST(ApprovalView, LightThemeMatchesItsReference) {
    compare_dialog(gui_kit::ThemeMode::Light, "approval_light.png");
}

TEST(ApprovalView, DarkThemeMatchesItsReference) {
    compare_dialog(gui_kit::ThemeMode::Dark, "approval_dark.png");
}

}  // namespace
}  // namespace shell::ai::approval
