#include "ai_bridge/tool_schemas.hpp"

#include <string_view>

#include "base/fatal.hpp"
#include "base/json_parse.hpp"

namespace ai_bridge::schemas {

namespace {

// Written as JSON text so that a schema reads as what the assistant receives.
base::json::Value schema_from(std::string_view text) {
    auto parsed = base::json::parse(text);
    if (!parsed) base::fatal("every built-in tool schema is valid JSON");
    return std::move(parsed->value);
}

}  // namespace

base::json::Value no_args() {
    return schema_from(R"({"type":"object","properties":{},"additionalProperties":false})");
}

base::json::Value page_args() {
    return schema_from(R"({"type":"object","properties":{
        "page":{"type":"integer","minimum":0,
                "description":"Page index, counted from 0 in document order. Leave it out for every page."}},
        "additionalProperties":false})");
}

base::json::Value story_args() {
    return schema_from(R"({"type":"object","properties":{
        "story":{"type":"integer","minimum":0,"description":"Story id, as list_stories gives it."}},
        "required":["story"],"additionalProperties":false})");
}

base::json::Value place_text_args() {
    return schema_from(R"({"type":"object","properties":{
        "frame":{"type":"integer","minimum":0,"description":"Id of a text frame, as list_frames gives it."},
        "text":{"type":"string","maxLength":200000,"description":"The text; each line becomes a paragraph."},
        "mode":{"type":"string","enum":["replace","append"],"default":"replace",
                "description":"Replace the story's text, or add the text after it."},
        "style":{"type":"string","minLength":1,"default":"body",
                 "description":"Paragraph style id of the new paragraphs, as list_styles gives it."}},
        "required":["frame","text"],"additionalProperties":false})");
}

base::json::Value style_args() {
    return schema_from(R"({"type":"object","properties":{
        "story":{"type":"integer","minimum":0,"description":"Story id, as list_stories gives it."},
        "style":{"type":"string","minLength":1,"description":"Paragraph style id, as list_styles gives it."},
        "first":{"type":"integer","minimum":0,"description":"First paragraph, counted from 0. Default: 0."},
        "last":{"type":"integer","minimum":0,
                "description":"Last paragraph, counted from 0 and included. Default: the story's last."}},
        "required":["story","style"],"additionalProperties":false})");
}

base::json::Value insert_pages_args() {
    return schema_from(R"({"type":"object","properties":{
        "after":{"type":"integer","minimum":0,
                 "description":"Index of the page the new pages follow, counted from 0. Leave it out to insert them before the first page."},
        "count":{"type":"integer","minimum":1,"maximum":100,"default":1},
        "template":{"type":"integer","minimum":0,
                    "description":"Page template id. Default: the template of the page they follow."}},
        "additionalProperties":false})");
}

base::json::Value pages_args() {
    return schema_from(R"({"type":"object","properties":{
        "pages":{"type":"array","items":{"type":"integer","minimum":0},"minItems":1,"maxItems":10000,
                 "uniqueItems":true,"description":"Page indices, counted from 0."}},
        "required":["pages"],"additionalProperties":false})");
}

base::json::Value template_args() {
    return schema_from(R"({"type":"object","properties":{
        "pages":{"type":"array","items":{"type":"integer","minimum":0},"minItems":1,"maxItems":10000,
                 "uniqueItems":true,"description":"Page indices, counted from 0."},
        "template":{"type":["integer","null"],"minimum":0,
                    "description":"Page template id, as list_pages gives it; null for no template."}},
        "required":["pages","template"],"additionalProperties":false})");
}

base::json::Value replace_args() {
    return schema_from(R"({"type":"object","properties":{
        "find":{"type":"string","minLength":1,"maxLength":10000},
        "replace":{"type":"string","maxLength":10000},
        "case_sensitive":{"type":"boolean","default":false,"description":"Letters match only in the same case."},
        "whole_word":{"type":"boolean","default":false,"description":"Matches begin and end at word boundaries."},
        "pattern":{"type":"boolean","default":false,
                   "description":"find is a regular expression; $1 and the like in replace are filled in."}},
        "required":["find","replace"],"additionalProperties":false})");
}

base::json::Value export_args() {
    return schema_from(R"({"type":"object","properties":{
        "preset":{"type":"string","enum":["home","print_shop","screen"],"default":"home",
                  "description":"home: for printing at home; print_shop: with bleed and crop marks; screen: for reading on screen. Every page is exported."}},
        "additionalProperties":false})");
}

}  // namespace ai_bridge::schemas
