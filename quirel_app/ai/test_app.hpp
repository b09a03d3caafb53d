#pragma once

#include <filesystem>
#include <string_view>

namespace quirel_app::ai {

// Test builds only: the program started with this first argument and a document file runs the
// editor with that file in its main window on the headless backend, with AI Connect on and the
// application's tools, until its standard input closes. A file that does not exist yet is made
// from the newsletter template first.
//
// It prints "ready" once assistants may connect, then one line a dialog it opens:
// "dialog TITLE | BUTTON-ID ...". It reads one command a line: "click ID" clicks an element,
// "panel PATH" answers the next save panel with the path ("panel" alone dismisses it), "save"
// saves the document and prints "saved" once it is written.
inline constexpr std::string_view test_app_flag = "--ai-test-app";

int run_ai_test_app(const std::filesystem::path& file);

}  // namespace quirel_app::ai
