#include "quirel_app/ai/document_replies.hpp"

#include <algorithm>
#include <unordered_map>

#include "layout/model/page_geometry.hpp"
#include "quirel_app/ai/read_replies.hpp"

namespace quirel_app::ai {

namespace {

using base::json::Value;
namespace model = layout::model;
namespace compose = layout::compose;

std::uint64_t item_count(const std::vector<model::Item>& items) {
    std::uint64_t count = 0;
    for (const model::Item& item : items) {
        ++count;
        if (const auto* group = std::get_if<model::Group>(&item.kind)) count += item_count(group->items);
    }
    return count;
}

Value optional_id(const std::optional<model::Id>& id) {
    return id ? Value(*id) : Value();
}

// The text composed into each text frame, keyed by the frame's id.
std::unordered_map<model::Id, std::string> composed_texts(
    const std::vector<compose::ComposedStory>& composition) {
    std::unordered_map<model::Id, std::string> out;
    for (const compose::ComposedStory& story : composition) {
        if (story.template_page) continue;
        for (const compose::StoryLine& line : story.lines) {
            if (line.chain_frame >= story.frames.size() || line.block >= story.texts.size() ||
                !story.texts[line.block])
                continue;
            const compose::ChainFrame& frame = story.frames[line.chain_frame];
            if (frame.from_template) continue;
            std::string& text = out[frame.item_id];
            if (text.size() > excerpt_chars * 4) continue;  // enough for the excerpt in any script
            const std::string& block = *story.texts[line.block];
            const std::size_t start = std::min<std::size_t>(line.line.start, block.size());
            const std::size_t end =
                std::min<std::size_t>(std::max(line.line.end, line.line.start), block.size());
            if (!text.empty()) text += line.line.start == 0 ? "\n" : " ";
            text.append(block, start, end - start);
        }
    }
    return out;
}

void add_frames(const std::vector<model::Item>& items, std::uint64_t page,
                const std::unordered_map<model::Id, std::string>& texts, Value& out) {
    for (const model::Item& item : items) {
        if (const auto* group = std::get_if<model::Group>(&item.kind)) {
            add_frames(group->items, page, texts, out);
            continue;
        }
        const auto* text_frame = model::as_text_frame(item);
        const char* kind = text_frame ? "text" : model::as_image_frame(item) ? "picture" : "shape";
        const geometry::Rect box = item.transform.apply(item.bounds);
        Value bounds = Value::array(4);
        for (double v : {box.x0, box.y0, box.x1, box.y1}) bounds.push_back(v);
        Value entry = Value::object(6);
        entry.insert("id", item.id);
        entry.insert("kind", kind);
        entry.insert("page", page);
        entry.insert("bounds", std::move(bounds));
        entry.insert("story", text_frame ? Value(text_frame->story) : Value());
        if (text_frame) {
            const auto found = texts.find(item.id);
            entry.insert("excerpt", found == texts.end()
                                        ? std::string()
                                        : std::string(first_chars(found->second, excerpt_chars)));
        } else {
            entry.insert("excerpt", Value());
        }
        out.push_back(std::move(entry));
    }
}

}  // namespace

Value document_status_json(std::string_view name, const model::Document& document,
                           std::span<const model::Id> overset,
                           std::span<const editor::print_check::Finding> findings) {
    Value out = Value::object(6);
    out.insert("name", name);
    out.insert("pages", static_cast<std::uint64_t>(document.pages.size()));
    out.insert("stories", static_cast<std::uint64_t>(document.stories.size()));
    Value ids = Value::array(overset.size());
    for (model::Id id : overset) ids.push_back(id);
    out.insert("overset", std::move(ids));
    // In the order of the kinds' values.
    static constexpr std::string_view kinds[] = {"overset",         "missing_font",   "low_resolution",
                                                 "missing_picture", "screen_colours", "too_much_ink",
                                                 "off_page",        "stops_at_edge"};
    Value checked = Value::array(findings.size());
    std::vector<std::string_view> families;  // each once, in the check's order
    for (const auto& finding : findings) {
        Value entry = Value::object(4);
        entry.insert("kind", kinds[finding.kind.index()]);
        entry.insert("page", finding.page ? Value(*finding.page) : Value());
        entry.insert("item", finding.item ? Value(*finding.item) : Value());
        entry.insert("error", finding.error);
        checked.push_back(std::move(entry));
        const auto* font = std::get_if<editor::print_check::MissingFont>(&finding.kind);
        if (font && std::find(families.begin(), families.end(), font->family) == families.end())
            families.push_back(font->family);
    }
    Value fonts = Value::array(families.size());
    for (std::string_view family : families) fonts.push_back(family);
    out.insert("print_check", std::move(checked));
    out.insert("missing_fonts", std::move(fonts));
    return out;
}

Value pages_json(const model::Document& document) {
    Value pages = Value::array(document.pages.size());
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        const model::Page& page = document.pages[i];
        const model::PageSize size = model::page_size(document, i);
        Value entry = Value::object(6);
        entry.insert("index", static_cast<std::uint64_t>(i));
        entry.insert("label", model::page_label(document, i));
        entry.insert("template", optional_id(page.master));
        entry.insert("width", size.width);
        entry.insert("height", size.height);
        entry.insert("items", item_count(*page.items));
        pages.push_back(std::move(entry));
    }
    Value templates = Value::array(document.masters.size());
    for (const model::Master& master : document.masters) {
        Value entry = Value::object(3);
        entry.insert("id", master.id);
        entry.insert("name", master.name);
        entry.insert("prefix", master.prefix);
        templates.push_back(std::move(entry));
    }
    Value out = Value::object(2);
    out.insert("pages", std::move(pages));
    out.insert("templates", std::move(templates));
    return out;
}

Value frames_json(const model::Document& document, const std::vector<compose::ComposedStory>& composition,
                  std::span<const std::uint64_t> pages) {
    const auto texts = composed_texts(composition);
    Value frames = Value::array();
    for (std::uint64_t page : pages) {
        if (page < document.pages.size()) add_frames(*document.pages[page].items, page, texts, frames);
    }
    Value out = Value::object(1);
    out.insert("frames", std::move(frames));
    return out;
}

}  // namespace quirel_app::ai
