#include "quirel_app/ai/read_replies.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/utf8.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/model/story_text.hpp"
#include "quirel_app/editor/look/appearance.hpp"

namespace quirel_app::ai {

namespace {

using base::json::Value;
namespace model = layout::model;

// The run texts joined; an inline object gives nothing.
std::string paragraph_plain_text(const model::Para& para) {
    std::string text;
    for (const model::Run& run : para.runs) {
        if (!run.is_object()) text += run.text;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t found = text.find(model::kObjectReplacement, at);
        const std::size_t end = found == std::string::npos ? text.size() : found;
        out.append(text, at, end - at);
        at = found == std::string::npos ? text.size() : found + model::kObjectReplacement.size();
    }
    return out;
}

template <typename Style>
Value styles_json(const model::StyleList<Style>& list) {
    Value out = Value::array(list.size());
    for (const Style& style : list) {
        Value entry = Value::object(2);
        entry.insert("id", style.id);
        entry.insert("name", editor::style_display_name(style.id, style.name));
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

std::string_view first_chars(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) (void)base::utf8::next(text, at);
    return text.substr(0, at);
}

Value story_blocks_json(const model::BlockList& blocks, std::size_t start, std::size_t most) {
    Value out = Value::array();
    const std::size_t end = start + std::min(most, blocks.size() > start ? blocks.size() - start : 0);
    for (std::size_t i = start; i < end; ++i) {
        Value entry = Value::object(3);
        entry.insert("index", static_cast<std::uint64_t>(i));
        if (const auto* para = std::get_if<model::Para>(&blocks[i])) {
            entry.insert("style", para->style ? Value(*para->style) : Value());
            entry.insert("text", paragraph_plain_text(*para));
        } else {
            const auto& table = std::get<model::Table>(blocks[i]);
            Value size = Value::object(2);
            size.insert("rows", static_cast<std::uint64_t>(table.rows.size()));
            size.insert("columns", static_cast<std::uint64_t>(table.columns.size()));
            entry.insert("table", std::move(size));
        }
        out.push_back(std::move(entry));
    }
    return out;
}

Value stories_json(const model::StoryList& stories, std::span<const model::Id> overset, std::size_t most) {
    const std::unordered_set<model::Id> not_fitting(overset.begin(), overset.end());
    const std::size_t count = std::min(most, stories.size());
    Value out = Value::array(count);
    for (std::size_t i = 0; i < count; ++i) {
        const model::Story& story = *stories[i];
        const std::string text = model::story_text_lines(story.blocks);
        Value entry = Value::object(5);
        entry.insert("id", story.id);
        Value frames = Value::array(story.frames.size());
        for (model::Id frame : story.frames) frames.push_back(frame);
        entry.insert("frames", std::move(frames));
        entry.insert("words", static_cast<std::uint64_t>(layout::compose::count_words_chars(text).words));
        entry.insert("fits", !not_fitting.contains(story.id));
        entry.insert("beginning", first_chars(text, beginning_chars));
        out.push_back(std::move(entry));
    }
    return out;
}

Value paragraph_styles_json(const model::Styles& styles) {
    return styles_json(styles.sheet.paragraph_styles);
}

Value character_styles_json(const model::Styles& styles) {
    return styles_json(styles.sheet.character_styles);
}

Value spelling_findings_json(const std::vector<layout::compose::SpellingIssue>& findings) {
    Value out = Value::array(findings.size());
    for (const auto& finding : findings) {
        Value entry = Value::object(4);
        entry.insert("story", finding.story);
        entry.insert("paragraph", finding.paragraph);
        entry.insert("word", finding.word);
        Value suggestions = Value::array(finding.suggestions.size());
        for (const std::string& s : finding.suggestions) suggestions.push_back(s);
        entry.insert("suggestions", std::move(suggestions));
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<std::uint64_t> all_page_indices(std::size_t count) {
    std::vector<std::uint64_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = i;
    return out;
}

}  // namespace quirel_app::ai
