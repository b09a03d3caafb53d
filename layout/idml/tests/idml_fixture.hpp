#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "archive/zip_reader.hpp"
#include "archive/zip_writer.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/model/document.hpp"
#include "layout/model/item.hpp"

namespace layout::idml::testing {

inline std::vector<std::byte> zip_of(const std::vector<std::pair<std::string, std::string>>& parts) {
    archive::MemorySink sink;
    archive::ZipWriter writer(sink);
    for (const auto& [name, text] : parts) {
        (void)writer.add(name, std::as_bytes(std::span(text.data(), text.size())));
    }
    (void)writer.finish();
    return sink.take();
}

// Every entry of a package with its bytes as text, in directory order.
inline std::vector<std::pair<std::string, std::string>> parts_of(const std::vector<std::byte>& bytes) {
    std::vector<std::pair<std::string, std::string>> parts;
    auto zip = archive::ZipReader::open_memory(bytes);
    if (!zip) return parts;
    for (const archive::Entry& entry : zip->entries()) {
        std::string text(entry.size, '\0');
        auto read = zip->read(entry, std::as_writable_bytes(std::span(text.data(), text.size())));
        text.resize(read ? read->size : 0);
        parts.emplace_back(entry.name, std::move(text));
    }
    return parts;
}

// The shared corpus beside the main tree, or two levels up from a work tree.
// What the round-trip comparison says of the document against a copy with `lose` done to it; empty where it
// finds nothing lost.
inline std::string loss_said(const model::Document& document,
                             const std::function<void(model::Document&)>& lose) {
    model::Document back = document;
    lose(back);
    const auto compared = compare_idml_round_trip(document, back);
    return compared ? std::string() : compared.error();
}

inline std::filesystem::path corpus_folder() {
    const std::filesystem::path source(FOLVANE_SOURCE_DIR);
    for (const char* up : {"../shared/corpus/idml", "../../shared/corpus/idml"}) {
        if (std::filesystem::exists(source / up)) return source / up;
    }
    return source / "../shared/corpus/idml";
}

inline std::vector<std::byte> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

inline std::string designmap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document "
           "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\">" +
           body + "</Document>";
}

inline std::string wrapped(const std::string& kind, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<idPkg:" + kind +
           " xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\">" + body +
           "</idPkg:" + kind + ">";
}

inline model::Run text_run(std::string text) {
    model::Run run;
    run.text = std::move(text);
    return run;
}

inline model::Para text_para(std::string text) {
    model::Para para;
    para.runs = {text_run(std::move(text))};
    return para;
}

// A cell at (row, column) spanning rows by columns, holding one paragraph of `text`.
inline model::Cell text_cell(std::uint64_t row, std::uint64_t column, std::string text,
                             std::uint64_t rows = 1, std::uint64_t columns = 1) {
    model::Cell cell;
    cell.row = row;
    cell.column = column;
    cell.row_span = rows;
    cell.column_span = columns;
    cell.paragraphs = {text_para(std::move(text))};
    return cell;
}

// A new text frame at `bounds` showing the story, which it names as its one frame.
inline model::Item frame_of(model::Document& document, model::Story& story, geometry::Rect bounds) {
    model::Item frame;
    frame.id = model::take_id(document);
    frame.bounds = bounds;
    model::TextFrame text;
    text.story = story.id;
    frame.kind = text;
    story.frames = {frame.id};
    return frame;
}

// Adds the story and a text frame of it at `bounds` on the first page, which it makes if there is none.
inline void place_story(model::Document& document, model::Story story, geometry::Rect bounds) {
    const model::Item frame = frame_of(document, story, bounds);
    document.stories.emplace_back(std::move(story));
    if (document.pages.empty()) document.pages = model::PageList(std::vector<model::Page>(1));
    document.pages.make_mut(0).items.make_mut().push_back(frame);
}

// Runs the first story on into a new page, in a copy of the last frame of the first page.
inline void thread_onto_new_page(model::Document& document) {
    model::Item next = document.pages[0].items->back();
    next.id = model::take_id(document);
    document.stories.make_mut(0).make_mut().frames.push_back(next.id);
    model::Page page;
    page.items.make_mut().push_back(std::move(next));
    document.pages.push_back(std::move(page));
}

// Every picture frame that waits for a picture: its page's index and its box on that page, in page and
// drawing order, groups entered.
inline void add_empty_picture_frames(const std::vector<model::Item>& items, const geometry::Affine& parent,
                                     std::size_t page,
                                     std::vector<std::pair<std::size_t, geometry::Rect>>& out) {
    for (const model::Item& item : items) {
        const geometry::Affine to_page = parent * item.transform;
        if (const auto* group = model::as_group(item))
            add_empty_picture_frames(group->items, to_page, page, out);
        if (const auto* image = model::as_image_frame(item); image && !image->asset)
            out.emplace_back(page, to_page.apply(item.bounds));
    }
}

inline std::vector<std::pair<std::size_t, geometry::Rect>> empty_picture_frames(
    const model::Document& document) {
    std::vector<std::pair<std::size_t, geometry::Rect>> frames;
    for (std::size_t p = 0; p < document.pages.size(); ++p)
        add_empty_picture_frames(*document.pages[p].items, geometry::Affine{}, p, frames);
    return frames;
}

// Whether two lists of page boxes agree within a hundredth of a point.
inline bool same_page_boxes(const std::vector<std::pair<std::size_t, geometry::Rect>>& a,
                            const std::vector<std::pair<std::size_t, geometry::Rect>>& b) {
    auto near = [](double x, double y) { return x - y < 0.01 && y - x < 0.01; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return x.first == y.first && near(x.second.x0, y.second.x0) && near(x.second.y0, y.second.y0) &&
               near(x.second.x1, y.second.x1) && near(x.second.y1, y.second.y1);
    });
}

// A package of one spread and one story, with the given spread and story bodies.
inline std::vector<std::byte> one_spread_package(
    const std::string& spread_body, const std::string& story_body, const std::string& extra_designmap = {},
    std::vector<std::pair<std::string, std::string>> extra = {}) {
    std::vector<std::pair<std::string, std::string>> parts{
        {"designmap.xml", designmap(extra_designmap + "<idPkg:Spread src=\"Spreads/s.xml\"/>"
                                                      "<idPkg:Story src=\"Stories/st.xml\"/>")},
        {"Spreads/s.xml", wrapped("Spread", "<Spread Self=\"sp\">" + spread_body + "</Spread>")},
        {"Stories/st.xml", wrapped("Story", "<Story Self=\"u1\">" + story_body + "</Story>")},
    };
    for (auto& part : extra) parts.push_back(std::move(part));
    return zip_of(parts);
}

}  // namespace layout::idml::testing
