#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "quirel_app/editor/actions/catalogue.hpp"

namespace quirel_app::editor {
namespace {

// An action's handler name: "on_" and the name in snake case, digits kept with the word before them.
std::string handler_name(std::string_view action) {
    std::string name = "on_";
    for (std::size_t i = 0; i < action.size(); ++i) {
        const char c = action[i];
        if (std::isupper(static_cast<unsigned char>(c))) {
            if (i > 0) name += '_';
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            name += c;
        }
    }
    return name;
}

// The actions by the group of handlers that specifies them, in the index's order.
const std::vector<std::string> index_of_actions = {
    "AlignLeft AlignRight AlignTop AlignBottom AlignHCenter AlignVCenter DistributeH DistributeV "
    "BringToFront BringForward SendBackward SendToBack RotateCw RotateCcw Rotate180 FlipHorizontal "
    "FlipVertical FitContent FitFrame FitFill CenterContent ShapesUnite ShapesIntersect ShapesExclude "
    "ShapesMinusFront ShapesMinusBack",
    "Group Ungroup Lock UnlockAll ClearTransform Shear StepRepeat Duplicate Delete",
    "SelectAll Deselect Cut Copy Paste PasteInPlace",
    "ToolSelect ToolDirect ToolFrame ToolRect ToolEllipse ToolPolygon ToolLine ToolPen ToolText "
    "ToolTransform ToolTurn ToolScale ToolGradient ToolEyedropper ToolHand ToolZoom ToolTable CancelTool "
    "FinishTool",
    "ActualSize ZoomIn ZoomOut FitPage FitSpread ToggleRulers ToggleGuides ToggleFrameEdges "
    "ToggleHiddenChars ToggleBaselineGrid ToggleThreads ToggleSnap ToggleSpelling TogglePreview TogglePanels "
    "ToggleMode ShowStart ShowShortcuts CommandPalette",
    "Bold Italic Underline ChangeCase CaseLower CaseTitle CaseSentence",
    "InsertNbsp InsertBullet InsertEmDash InsertEnDash InsertEllipsis InsertNbHyphen InsertCopyright "
    "InsertLineBreak InsertPageBreak InsertThinSpace InsertTrademark InsertFixedSpace InsertFrameBreak "
    "InsertColumnBreak InsertEighthSpace InsertRegistered InsertSoftHyphen InsertDateVariable "
    "InsertRunningHeader InsertSectionMarker InsertTitleVariable InsertAuthorVariable InsertNextPageNumber "
    "InsertPrevPageNumber InsertFileNameVariable InsertPageNumber InsertPageCount",
    "SpecialCharacters Placeholder",
    "CreateOutlines",
    "TextOnPath TextInShape",
    "Unthread Autoflow StoryEditor TextFrameOptions",
    "InsertLink InsertAnchor",
    "InsertCrossRef",
    "InsertFootnote EditFootnote InsertIndexEntry GenerateIndex",
    "InsertToc",
    "PasteIntoText PictureInText ReleaseObject",
    "TextToTable InsertTable TableOptions TabStops ParaExtras AutoStyles",
    "FirstPage PrevPage NextPage LastPage GoToPage",
    "AddPage InsertPages DeletePage DuplicatePage ClearGuides DocumentSetup GridOptions",
    "NewMaster ApplyTemplate OverrideTemplate BackToPages",
    "Sections",
    "NewDocument Open Save SaveAs SaveCopy Revert Place Undo Redo",
    "Print Export ExportPdf ExportPdfHome ExportBook Package InkPlates",
    "FileInfo DataMerge FindChange CheckSpelling OpenLibrary AddToLibrary",
};

TEST(ActionIndex, EveryActionReachesTheHandlerItsIndexNames) {
    std::map<std::string, std::string> wired;
#define FOLVANE_WIRED(type, handler) wired.emplace(#type, #handler);
    FOLVANE_EDITOR_ACTIONS(FOLVANE_WIRED)
#undef FOLVANE_WIRED
    std::map<std::string, int> indexed;
    for (const std::string& group : index_of_actions) {
        std::istringstream names(group);
        for (std::string name; names >> name;) ++indexed[name];
    }
    EXPECT_EQ(indexed.size(), 178u);
    EXPECT_EQ(wired.size(), 178u);
    for (const auto& [action, count] : indexed) {
        SCOPED_TRACE(action);
        EXPECT_EQ(count, 1);
        ASSERT_TRUE(wired.contains(action));
        EXPECT_EQ(wired[action], handler_name(action));
    }
}

}  // namespace
}  // namespace quirel_app::editor
