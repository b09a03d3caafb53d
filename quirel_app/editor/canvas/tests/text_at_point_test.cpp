#include <gtest/gtest.h>

#include <set>
#include <string>

#include "quirel_app/editor/canvas/tests/press_fixture.hpp"
#include "quirel_app/editor/canvas/text_at_point.hpp"
#include "quirel_app/editor/spelling_cache.hpp"
#include "shell/system_spell_checker.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

using testing::PressTest;

// Rejects the one word "cdef".
struct OneWordChecker final : shell::SpellChecker {
    bool check_word(std::string_view word, std::string_view) override { return word != "cdef"; }
    std::vector<std::string> word_guesses(std::string_view, std::string_view) override { return {"chef"}; }
    void learn_word(std::string_view) override {}
    void ignore_word(std::string_view) override {}
    std::vector<std::string> spelling_languages() override { return {"en"}; }
};

// The canvas sits at (50, 20) in the window at zoom 1, so a window point is 50, 20 off the document's.
struct TextAtPoint : PressTest {
    void SetUp() override {
        PressTest::SetUp();
        read().canvas.update(h.app, [](::canvas::view::TileCanvas& c, auto&) {
            c.bounds_cell->bounds = gui::Bounds{{50, 20}, {800, 600}};
            c.viewport = ::canvas::Viewport{};
        });
    }
    // A point on the left half of the second character of the first line of paragraph `block` of
    // story 30, in window coordinates.
    gui::Point on_line(std::uint64_t block) {
        run([](Editor& e, gui::Window&, EditorContext&) { set_caret_at_point(e, false, 310, 310); });
        std::optional<FrameLines> lines;
        run([&](Editor& e, gui::Window&, EditorContext&) { lines = edit_frame_lines(e); });
        for (const layout::compose::StoryLine& line : lines->story.lines) {
            if (line.block != block) continue;
            const auto clusters = text_engine::line_clusters(line.line);
            const double x = (clusters.at(1).x0 + clusters.at(1).x1) / 2.0 - 0.5;
            return {static_cast<float>(x + 50), static_cast<float>(line.line.baseline - 1 + 20)};
        }
        ADD_FAILURE() << "no line of block " << block;
        return {};
    }
    template <typename F>
    auto ask(F&& f) {
        return run([&](Editor& e, gui::Window&, EditorContext&) { return f(e, h.app); });
    }
};

TEST_F(TextAtPoint, CharacterIndexCountsUtf16UnitsOfTheCaretStory) {
    const gui::Point second_paragraph = on_line(1);
    // "ab", the object, the paragraph separator, then "c": five units.
    EXPECT_EQ(
        ask([&](Editor& e, gui::App& app) { return character_index_for_point(e, second_paragraph, app); }),
        5u);
    EXPECT_FALSE(ask([](Editor& e, gui::App& app) {
        return character_index_for_point(e, {50 + 450, 20 + 590}, app);
    })) << "story 31 is not the caret's";
    tab().caret.reset();
    EXPECT_FALSE(
        ask([&](Editor& e, gui::App& app) { return character_index_for_point(e, second_paragraph, app); }));
}

TEST_F(TextAtPoint, SpellingAtAWindowPoint) {
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.spelling = std::make_shared<spelling::SpellingCache>();
        e.spelling->checker = std::make_shared<OneWordChecker>();
        e.check_spelling = true;
    });
    const gui::Point word = on_line(1);
    const auto lookup = ask([&](Editor& e, gui::App& app) { return spelling_at_point(e, word, app); });
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->text, "cdef");
    EXPECT_EQ(lookup->suggestions, std::vector<std::string>{"chef"});
    const gui::Point spelled = on_line(0);
    EXPECT_FALSE(ask([&](Editor& e, gui::App& app) { return spelling_at_point(e, spelled, app); }));

    run([](Editor& e, gui::Window&, EditorContext&) { e.check_spelling = false; });
    EXPECT_FALSE(ask([&](Editor& e, gui::App& app) { return spelling_at_point(e, word, app); }));
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
