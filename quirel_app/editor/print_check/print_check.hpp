#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/print_finding.hpp"

// The print check: what would spoil a printed copy of the current document.
namespace quirel_app::editor::print_check {

inline constexpr double kInkLimit = 300.0;     // per cent, exclusive
inline constexpr double kEdgeTolerance = 0.5;  // points

// Whether the font collection knows a family by name.
using FontKnown = std::function<bool(std::string_view family)>;

// The findings of one document with its composed stories, errors first, then by page.
std::vector<Finding> check_document(const layout::model::Document& document,
                                    std::span<const layout::compose::ComposedStory> composition,
                                    const FontKnown& font_known, double min_ppi);

// The last state checked, kept so that the chunks of pages and of blocks the next state still shares
// with it are known by their address, with what each of those chunks gave. Chunks are kept in order:
// after an edit most sit where they sat, so they are matched by place first.
struct PrintCheckMemo {
    layout::model::Document checked;
    double min_ppi = 0.0;
    bool holds = false;  // a state was checked
    struct PageChunk {
        const layout::model::Page* chunk = nullptr;
        std::size_t first = 0;  // the chunk's first page
        std::vector<Finding> findings;
    };
    std::vector<PageChunk> pages;
    struct BlockChunk {
        const layout::model::Block* chunk = nullptr;
        std::vector<std::string> families;  // in order of use
    };
    std::vector<BlockChunk> blocks;     // every story's chunks, story after story
    std::vector<std::string> families;  // in order of first use over them all
};

// The same findings as check_document, looking again only at the chunks of pages and of blocks that
// changed since the state `memo` holds; the memo then holds this state.
std::vector<Finding> check_document(const layout::model::Document& document,
                                    std::span<const layout::compose::ComposedStory> composition,
                                    const FontKnown& font_known, double min_ppi, PrintCheckMemo& memo);

// The list of the current tab, found once per change counter and kept in the tab; empty without a
// tab or while a page template is edited.
Findings print_check_findings(Editor& editor, gui::App& app);

}  // namespace quirel_app::editor::print_check
