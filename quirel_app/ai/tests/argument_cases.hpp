#pragma once

#include <string>
#include <vector>

namespace quirel_app::ai::testing {

// One call and what it is answered on the newsletter: a wire code (or "ok", or "ask" for the dialog)
// and, when not empty, the exact sentence.
struct ArgumentCase {
    std::string tool;
    std::string arguments;
    std::string code;
    std::string message;
};

// The checks of every tool, for a text frame and its story of the newsletter's four pages.
inline std::vector<ArgumentCase> argument_cases(const std::string& frame, const std::string& id) {
    return {
        {"list_frames", R"({"page":0})", "ok", ""},
        {"list_frames", R"({"page":9})", "not_found", "There is no page 9; the document has 4 pages."},
        {"list_frames", R"({"page":"1"})", "invalid_arguments",
         "The arguments do not fit this tool: invalid type: string \"1\", expected u64."},
        {"list_pages", R"({"extra":1})", "invalid_arguments",
         "The arguments do not fit this tool: unknown field `extra`, this tool takes none."},
        {"get_story_text", R"({"story":999999})", "not_found", "There is no story 999999."},
        {"get_story_text", R"({"story":)" + id + "}", "ok", ""},
        {"place_text", R"({"frame":999999,"text":"a"})", "not_found", "There is no text frame 999999."},
        {"place_text", R"({"frame":)" + frame + R"(,"text":"a","style":"nope"})", "not_found",
         "There is no paragraph style \"nope\"."},
        {"place_text", R"({"frame":)" + frame + R"(,"text":"a"})", "ask", ""},
        {"apply_paragraph_style", R"({"story":)" + id + R"(,"style":"h1","first":2,"last":1})",
         "invalid_arguments", "The arguments do not fit this tool: first comes after last."},
        {"apply_paragraph_style", R"({"story":)" + id + R"(,"style":"h1","last":100000})", "not_found", ""},
        {"apply_paragraph_style", R"({"story":)" + id + R"(,"style":"h1"})", "ask", ""},
        {"insert_pages", R"({"after":4})", "not_found", "There is no page 4; the document has 4 pages."},
        {"insert_pages", R"({"template":999999})", "not_found", "There is no page template 999999."},
        {"insert_pages", "{}", "ask", ""},
        {"delete_pages", R"({"pages":[1,7]})", "not_found", "There is no page 7; the document has 4 pages."},
        {"delete_pages", R"({"pages":[]})", "invalid_arguments", ""},
        {"delete_pages", R"({"pages":[3]})", "ask", ""},
        {"apply_template", R"({"pages":[0],"template":999999})", "not_found",
         "There is no page template 999999."},
        {"apply_template", R"({"pages":[0],"template":null})", "ask", ""},
        {"replace_text", R"({"find":"(","replace":"x","pattern":true})", "invalid_arguments", ""},
        {"replace_text", R"({"find":"zzqqzz","replace":"x"})", "ok", "Nothing matches; nothing was changed."},
        {"export_pdf", R"({"preset":"poster"})", "invalid_arguments", ""},
        {"export_pdf", "{}", "ask", ""},
    };
}

}  // namespace quirel_app::ai::testing
