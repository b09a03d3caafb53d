#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/cow_vector.hpp"
#include "doc_format/document_state.hpp"
#include "layout/compose/composition_cache.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/page_scene_cell.hpp"
#include "layout/scene/scene.hpp"

namespace quirel_app::editor {

using ComposedStories = std::vector<layout::compose::ComposedStory>;

// The composed form of one history step: every story flowed, every page placed and its scene drawn when
// first read. Shared parts are immutable once built, so the canvas's render threads may hold them.
struct StepLayout {
    std::optional<layout::model::Id> template_key;  // set only when a template is really shown
    base::CowVector<layout::scene::SharedPageSceneCell> page_scenes;
    layout::scene::PagePlacements placements;
    std::shared_ptr<const layout::model::Document> document;
    std::shared_ptr<const ComposedStories> composition;
    std::uint64_t change_counter = 0;
    std::shared_ptr<const layout::model::Document> template_document;  // the same as `document` when set
    layout::compose::CompositionJob job;      // the name and date it was composed with
    std::optional<std::uint64_t> edit_count;  // the history's edit count it was built at, when given
    // Where some story's unfinished flow goes on; pages past the needed ones may show earlier lines.
    std::optional<std::uint64_t> unfinished_from_page;
    // What this step's cells draw from; undrawn cells it took over draw from the slot, which points at
    // it until a later step takes the cells over.
    layout::scene::SharedPageDrawer drawer;
    layout::scene::SharedPageDrawerSlot drawer_slot;
    // The last cell serial once this step's cells were made: a cell no greater was in this step.
    std::uint64_t cells_through = 0;
    // Every cell from this page on was made for this step, so no earlier list of pages holds one.
    std::size_t new_cells_from = SIZE_MAX;
    // The drawer earlier cells this step or one before it replaced were left to draw from, with the
    // `cells_through` of its step; held by those cells alone.
    std::weak_ptr<const layout::scene::PageDrawer> held_drawer;
    std::uint64_t held_through = 0;
    // Moves this step's cells off the slots of earlier ones, when some may still draw from them.
    std::shared_ptr<const layout::scene::CellMove> cells_moving;
};

// What composition reads of a tab: its fonts with their caches, and the name file-name variables show.
struct TextContext {
    std::shared_ptr<layout::compose::LayoutContext> layout;
    std::string name;
};

// Lays out a state, showing the edited template on one page (two when facing) when the document has it.
// `previous`, when given, is an earlier layout of the same tab: when it was built from an equal document
// with the same template, name and date, its parts are taken over, which equals a full build. With an
// `edit_count`, a previous layout built at another count is not compared with the state at all: an edit
// came between, which nearly always changed the document, and comparing a long story costs as much as
// a good part of the build.
StepLayout lay_out_step(TextContext& context, const doc_format::DocumentState& state,
                        std::optional<layout::model::Id> edited_template, std::uint64_t change_counter,
                        const StepLayout* previous = nullptr,
                        std::optional<std::uint64_t> edit_count = std::nullopt);

// Where the pages of a document lie on the canvas plane: spreads in rows 48 pt apart, the spine of a
// facing spread at x = 0.
std::vector<layout::scene::PagePlacement> page_placements(const layout::model::Document& document);

// The placements of an edited template: one default-size page at the origin, or with facing pages its
// left page (index 1) first at x = -width.
std::vector<layout::scene::PagePlacement> template_placements(const layout::model::Document& document);

}  // namespace quirel_app::editor
