#include "quirel_app/editor/handlers/frame.hpp"

#include "quirel_app/editor/editor.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {

bool document_open(const Editor& editor) {
    return editor.current_tab && *editor.current_tab < editor.tabs.size();
}

void show_refusal(std::string text, gui::App& app) {
    ui::show_toast({std::move(text)}, app);
}

}  // namespace quirel_app::editor
