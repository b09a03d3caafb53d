#include "quirel_app/editor/actions/default_key_bindings.hpp"

#include <string_view>

#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/actions/key_binding_builders.hpp"

namespace quirel_app::editor {
namespace {

constexpr std::string_view in_editor = "QuirelEditor";
constexpr std::string_view in_canvas = "QuirelCanvas";
constexpr std::string_view in_text = "QuirelText";

template <gui::ActionType A>
void add_row(std::vector<gui::KeyBinding>& bindings, std::string_view context, std::string_view keystrokes) {
    bindings.push_back(bind_built_in(keystrokes, gui::BoxedAction::of(A{}), context));
}

}  // namespace

std::vector<gui::KeyBinding> default_key_bindings() {
    std::vector<gui::KeyBinding> bindings;
    bindings.reserve(84);
    add_row<quirel::NewDocument>(bindings, in_editor, "cmd-n");
    add_row<quirel::Open>(bindings, in_editor, "cmd-o");
    add_row<quirel::Save>(bindings, in_editor, "cmd-s");
    add_row<quirel::SaveAs>(bindings, in_editor, "cmd-shift-s");
    add_row<quirel::SaveCopy>(bindings, in_editor, "cmd-alt-s");
    add_row<quirel::Export>(bindings, in_editor, "cmd-shift-e");
    add_row<quirel::Print>(bindings, in_editor, "cmd-p");
    add_row<quirel::Place>(bindings, in_editor, "cmd-d");
    add_row<quirel::DocumentSetup>(bindings, in_editor, "cmd-alt-p");
    add_row<quirel::ShowStart>(bindings, in_editor, "cmd-shift-h");
    add_row<quirel::FindChange>(bindings, in_editor, "cmd-f");
    add_row<quirel::CommandPalette>(bindings, in_editor, "cmd-k");
    add_row<quirel::ShowShortcuts>(bindings, in_editor, "cmd-/");
    add_row<quirel::Undo>(bindings, in_editor, "cmd-z");
    bindings.push_back(bind_redo());
    add_row<quirel::Cut>(bindings, in_editor, "cmd-x");
    add_row<quirel::Copy>(bindings, in_editor, "cmd-c");
    add_row<quirel::Paste>(bindings, in_editor, "cmd-v");
    add_row<quirel::PasteInPlace>(bindings, in_editor, "cmd-alt-shift-v");
    add_row<quirel::SelectAll>(bindings, in_editor, "cmd-a");
    add_row<quirel::Deselect>(bindings, in_editor, "cmd-shift-a");
    add_row<quirel::Duplicate>(bindings, in_canvas, "cmd-alt-d");
    bindings.push_back(bind_delete("backspace"));
    bindings.push_back(bind_delete("delete"));
    add_row<quirel::AddPage>(bindings, in_editor, "cmd-shift-p");
    add_row<quirel::GoToPage>(bindings, in_editor, "cmd-j");
    add_row<quirel::PrevPage>(bindings, in_canvas, "pageup");
    add_row<quirel::NextPage>(bindings, in_canvas, "pagedown");
    add_row<quirel::FirstPage>(bindings, in_canvas, "shift-pageup");
    add_row<quirel::LastPage>(bindings, in_canvas, "shift-pagedown");
    add_row<quirel::Group>(bindings, in_canvas, "cmd-g");
    add_row<quirel::Ungroup>(bindings, in_canvas, "cmd-shift-g");
    add_row<quirel::CreateOutlines>(bindings, in_canvas, "cmd-shift-o");
    add_row<quirel::BringToFront>(bindings, in_canvas, "cmd-shift-]");
    add_row<quirel::BringForward>(bindings, in_canvas, "cmd-]");
    add_row<quirel::SendBackward>(bindings, in_canvas, "cmd-[");
    add_row<quirel::SendToBack>(bindings, in_canvas, "cmd-shift-[");
    add_row<quirel::Lock>(bindings, in_canvas, "cmd-l");
    add_row<quirel::UnlockAll>(bindings, in_canvas, "cmd-alt-l");
    add_row<quirel::TextFrameOptions>(bindings, in_canvas, "cmd-b");
    add_row<quirel::FitFill>(bindings, in_canvas, "cmd-alt-shift-c");
    add_row<quirel::FitContent>(bindings, in_canvas, "cmd-alt-shift-e");
    add_row<quirel::FitFrame>(bindings, in_canvas, "cmd-alt-c");
    add_row<quirel::Bold>(bindings, in_editor, "cmd-shift-b");
    add_row<quirel::Italic>(bindings, in_editor, "cmd-shift-i");
    add_row<quirel::Underline>(bindings, in_editor, "cmd-shift-u");
    add_row<quirel::InsertTable>(bindings, in_editor, "cmd-alt-shift-t");
    add_row<quirel::InsertPageNumber>(bindings, in_editor, "cmd-alt-shift-n");
    add_row<quirel::InsertLineBreak>(bindings, in_text, "shift-enter");
    add_row<quirel::InsertFrameBreak>(bindings, in_text, "cmd-enter");
    bindings.push_back(bind_zoom_in("cmd-="));
    bindings.push_back(bind_zoom_in("cmd-+"));
    add_row<quirel::ZoomOut>(bindings, in_editor, "cmd--");
    add_row<quirel::FitPage>(bindings, in_editor, "cmd-0");
    add_row<quirel::FitSpread>(bindings, in_editor, "cmd-alt-0");
    add_row<quirel::ActualSize>(bindings, in_editor, "cmd-1");
    add_row<quirel::ToggleRulers>(bindings, in_editor, "cmd-r");
    add_row<quirel::ToggleGuides>(bindings, in_editor, "cmd-;");
    add_row<quirel::ToggleFrameEdges>(bindings, in_editor, "cmd-h");
    add_row<quirel::ToggleBaselineGrid>(bindings, in_editor, "cmd-alt-'");
    add_row<quirel::ToggleHiddenChars>(bindings, in_editor, "cmd-alt-i");
    add_row<quirel::ToggleThreads>(bindings, in_editor, "cmd-alt-y");
    add_row<quirel::TogglePreview>(bindings, in_canvas, "w");
    add_row<quirel::TogglePanels>(bindings, in_canvas, "tab");
    add_row<quirel::ToolSelect>(bindings, in_canvas, "v");
    add_row<quirel::ToolDirect>(bindings, in_canvas, "a");
    add_row<quirel::ToolTransform>(bindings, in_canvas, "e");
    add_row<quirel::ToolTurn>(bindings, in_canvas, "r");
    add_row<quirel::ToolScale>(bindings, in_canvas, "s");
    add_row<quirel::ToolText>(bindings, in_canvas, "t");
    add_row<quirel::ToolFrame>(bindings, in_canvas, "f");
    add_row<quirel::ToolRect>(bindings, in_canvas, "m");
    add_row<quirel::ToolEllipse>(bindings, in_canvas, "l");
    add_row<quirel::ToolPolygon>(bindings, in_canvas, "n");
    add_row<quirel::ToolLine>(bindings, in_canvas, "\\");
    add_row<quirel::ToolEyedropper>(bindings, in_canvas, "i");
    add_row<quirel::ToolPen>(bindings, in_canvas, "p");
    add_row<quirel::ToolGradient>(bindings, in_canvas, "g");
    add_row<quirel::ToolHand>(bindings, in_canvas, "h");
    add_row<quirel::ToolZoom>(bindings, in_canvas, "z");
    bindings.push_back(bind_cancel_tool("QuirelCanvas"));
    bindings.push_back(bind_cancel_tool("QuirelText"));
    add_row<quirel::FinishTool>(bindings, in_canvas, "enter");
    bindings.push_back(bind_redo());
    return bindings;
}

}  // namespace quirel_app::editor
