#include "bench/novel_document.hpp"

#include <string>

#include "bench/novel_text.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"

namespace bench {

namespace {

using namespace layout;

model::Para novel_paragraph(const std::string& text) {
    model::Para para = model::new_paragraph(std::nullopt, text);
    para.props->align = model::Align::justify(model::AlignKind::Left);
    para.props->indent_first = 12.0f;
    para.props->hyphenation = model::Hyphenation{true, 5, 2, 2, 3, false, 50.0f};
    para.runs.front().props->font = model::FontRequest{"Liberation Serif", 400, false, 100};
    para.runs.front().props->size = 10.0f;
    return para;
}

}  // namespace

model::Document novel_document(std::size_t pages) {
    return novel_document(pages, pages * 5200);
}

model::Document novel_document(std::size_t pages, std::size_t chars) {
    // The novel's paragraphs in order, repeated until they hold `chars` characters.
    const auto& paragraphs = novel_paragraphs();
    std::vector<std::string> repeated;
    std::size_t used = 0;
    for (std::size_t i = 0; used < chars && !paragraphs.empty(); ++i) {
        const std::string& text = paragraphs[i % paragraphs.size()];
        used += text.size();
        repeated.push_back(text);
    }
    return novel_document(pages, repeated);
}

model::Document novel_document(std::size_t pages, const std::vector<std::string>& paragraphs) {
    // The default style set, so paragraphs get its leading and fonts as in a new document.
    model::Document document = model::default_styles(model::Setup{});
    // Its blank first page would stand before the novel's, empty, and put the text's first page second.
    document.pages.clear();
    model::Story story;
    story.id = kNovelStory;
    for (std::size_t p = 0; p < pages; ++p) {
        model::Item frame;
        frame.id = 1000 + p;
        frame.kind =
            model::TextFrame{kNovelStory, 1, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
        frame.bounds = {56.0, 56.0, 539.0, 786.0};  // A4 with 2 cm margins
        model::Page page;
        page.items = model::ItemList(std::vector<model::Item>{frame});
        document.pages.push_back(std::move(page));
        story.frames.push_back(frame.id);
    }
    for (const std::string& text : paragraphs) story.blocks.emplace_back(novel_paragraph(text));
    document.stories.push_back(base::Cow<model::Story>(std::move(story)));
    return document;
}

}  // namespace bench
