#include "bench/book_document.hpp"

#include <string>

#include "bench/novel_text.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"

namespace bench {

namespace model = layout::model;

namespace {

constexpr model::Id kBody = kBookBody;
constexpr model::Id kHeader = 2;

model::Para body_paragraph(const std::string& text, std::size_t index) {
    model::Para para = model::new_paragraph(std::nullopt, text);
    para.props->align = model::Align::justify(model::AlignKind::Left);
    para.runs.front().props->font = model::FontRequest{"Liberation Serif", 400, false, 100};
    para.runs.front().props->size = 10.0f;
    if (index % 12 == 0) {
        para.style = "chapter";
        para.runs.front().text = "Chapter " + std::to_string(index / 12 + 1);
    } else if (index % 10 == 0) {
        model::Run note;
        note.special = model::Footnote{"A note on paragraph " + std::to_string(index) + "."};
        para.runs.push_back(note);
    }
    return para;
}

model::Item text_frame(model::Id id, model::Id story, model::Rect bounds) {
    model::Item frame;
    frame.id = id;
    frame.kind = model::TextFrame{story, 1, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = bounds;
    return frame;
}

}  // namespace

model::Document book_document(std::size_t pages) {
    model::Document doc = model::default_styles(model::Setup{});
    doc.pages.clear();  // the blank document's own page
    doc.setup.facing = true;
    doc.setup.margins = {56, 56, 56, 56};
    doc.next_id = 1'000'000;
    doc.variables.push_back({"Chapter", model::RunningHeader{"chapter"}});
    model::Master master;
    master.id = 3;
    master.left.items = model::ItemList(std::vector<model::Item>{text_frame(4, kHeader, {56, 20, 300, 44})});
    master.right.items =
        model::ItemList(std::vector<model::Item>{text_frame(5, kHeader, {295, 20, 539, 44})});
    doc.masters.push_back(master);
    model::Para header = model::new_paragraph(std::nullopt, " ");
    model::Run number;
    number.special = model::PageNumber{};
    header.runs.insert(header.runs.begin(), number);
    model::Run chapter;
    chapter.special = model::VariableRef{"Chapter"};
    header.runs.push_back(chapter);
    model::Story header_story;
    header_story.id = kHeader;
    header_story.frames = {4, 5};
    header_story.blocks.emplace_back(header);
    doc.stories.emplace_back(std::move(header_story));

    model::Story body;
    body.id = kBody;
    for (std::size_t p = 0; p < pages; ++p) {
        model::Page page;
        page.master = master.id;
        const model::Item frame = text_frame(100 + p, kBody, {56, 56, 539, 786});
        page.items = model::ItemList(std::vector<model::Item>{frame});
        doc.pages.push_back(std::move(page));
        body.frames.push_back(frame.id);
    }
    const auto& paragraphs = bench::novel_paragraphs();
    std::size_t chars = 0;
    for (std::size_t i = 0; chars < pages * 4800 && !paragraphs.empty(); ++i) {
        const std::string& text = paragraphs[i % paragraphs.size()];
        chars += text.size();
        body.blocks.emplace_back(body_paragraph(text, i));
    }
    doc.stories.emplace_back(std::move(body));
    return doc;
}

}  // namespace bench
