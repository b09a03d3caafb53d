#include <optional>
#include <string>
#include <vector>

#include "layout/model/page_geometry.hpp"
#include "layout/model/threading.hpp"
#include "layout/samples/sample_builders.hpp"
#include "texts/fill_placeholders.hpp"

namespace layout::samples::detail {
namespace {

// One chapter a page for the chain of frames on pages 2 to 8, so that the story fits its eight pages.
constexpr int kChapters = 7;

// Chapters of a heading and four body paragraphs; every chapter after the first starts a new page.
std::vector<model::Para> chapters(const SampleKit& kit) {
    std::vector<model::Para> out;
    for (int n = 1; n <= kChapters; ++n) {
        const std::string number = std::to_string(n);
        model::Para title =
            styled("h2", texts::fill_placeholders(kit.texts.sample_chapter_heading, {{"n", number}}));
        if (n >= 2) title.start = model::ParaStart::NextPage;
        out.push_back(std::move(title));
        out.push_back(kit.body_1);
        out.push_back(kit.body_2);
        out.push_back(kit.body_1);
        out.push_back(kit.body_2);
    }
    return out;
}

}  // namespace

void build_booklet(SampleKit& kit) {
    const double w = kit.width();
    const double h = kit.height();
    const model::Rect& c = kit.content;

    add_footers_to_first_template(kit);
    add_text_frame(
        kit, 0, {c.x0, 0.55 * h, c.x1, c.y1},
        {heading(kit.texts.sample_booklet_title), lead(kit.texts.sample_booklet_subhead, kit.lake)}, 1);
    add_picture_frame(kit, 0, {-kBleed, -kBleed, w + kBleed, 0.5 * h});

    std::optional<model::Id> last =
        add_text_frame(kit, 1, model::content_box(kit.document, 1), chapters(kit), 1);
    // The story runs on through one frame on each later page; a missing frame is stepped over.
    for (std::size_t page = 2; page < kit.document.pages.size(); ++page) {
        const std::optional<model::Id> frame =
            add_text_frame(kit, page, model::content_box(kit.document, page), {}, 1);
        if (!frame) continue;
        if (last) (void)model::thread_frames(kit.document, *last, *frame);
        last = frame;
    }
}

}  // namespace layout::samples::detail
