#include <optional>
#include <vector>

#include "layout/model/page_geometry.hpp"
#include "layout/model/threading.hpp"
#include "layout/samples/sample_builders.hpp"

namespace layout::samples::detail {

void build_newsletter(SampleKit& kit) {
    const double w = kit.width();
    const model::Rect& c = kit.content;

    add_footers_to_first_template(kit);
    // The banner reaches down to 50 mm from the top edge.
    add_filled_rectangle(kit, 0, {-kBleed, -kBleed, w + kBleed, 141.73228346456693}, kit.lake);
    model::Para banner = styled("h1", kit.texts.sample_newsletter_banner);
    add_text_frame(kit, 0, {c.x0, c.y0, c.x1, 119.05511811023624}, {make_white(banner)}, 1);
    add_picture_frame(kit, 0, {c.x0, 164.40944881889766, c.x1, 368.5039370078741});

    std::vector<model::Para> article = {heading(kit.texts.sample_newsletter_headline),
                                        lead(kit.texts.sample_newsletter_subhead, kit.lake)};
    for (int i = 0; i < 6; ++i) {
        article.push_back(kit.body_1);
        article.push_back(kit.body_2);
    }
    const std::optional<model::Id> first =
        add_text_frame(kit, 0, {c.x0, 385.5118110236221, c.x1, c.y1}, std::move(article), 2);
    const std::optional<model::Id> second =
        add_text_frame(kit, 1, model::content_box(kit.document, 1), {}, 2);
    // A refused connection leaves two separate stories, which is still a usable sample.
    if (first && second) (void)model::thread_frames(kit.document, *first, *second);
}

}  // namespace layout::samples::detail
