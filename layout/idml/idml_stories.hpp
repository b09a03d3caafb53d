#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "layout/idml/idml_read_state.hpp"
#include "layout/model/story.hpp"

namespace layout::idml {

inline constexpr std::uint64_t kStoryTextBudget = 67'108'864;
inline constexpr std::uint64_t kStoryDepthLimit = 256;

// The leadings the characters of the paragraph being read have of their own: the file sets leading on
// characters, the line taking the largest of its own, where the model has one for the paragraph, which
// takes the one most of its characters have.
struct CharacterLeadings {
    std::optional<layout::model::Leading> paragraph;                       // what the paragraph's range sets
    std::vector<std::pair<layout::model::Leading, std::uint64_t>> counts;  // characters by leading
    std::uint64_t others = 0;                                              // characters of none of their own
};

struct TextBudget {
    std::uint64_t bytes = 0;
    bool after_table = false;
    // The paragraph being read began at a break: it is the text's, empty or not, and it ends the text.
    bool opened_by_break = false;
    // Where the break that began the paragraph being read sends it: a column, frame or page break.
    layout::model::ParaStart break_start = layout::model::ParaStart::Anywhere;
    CharacterLeadings leadings;
};

struct StoryWalk {
    IdmlReadState& state;
    pugi::xml_node parent;
    std::optional<std::string> paragraph_style;
    pugi::xml_node character_range;
    layout::model::Para& paragraph;
    layout::model::BlockList& blocks;
    TextBudget& budget;
    std::uint64_t depth = 0;
    const layout::model::Link* link = nullptr;  // of the hyperlink text source around the children
    // Where the paragraphs of the paragraph range around the children start.
    layout::model::ParaStart range_start = layout::model::ParaStart::Anywhere;
};

void read_story_nodes(const StoryWalk& walk);

std::string run_font_family(const IdmlReadState& state, const std::optional<std::string>& paragraph_style,
                            const std::optional<std::string>& character_style);

// The texts of a footnote's paragraphs in order: its "Content" texts joined, a "Br" starting the next.
std::vector<std::string> footnote_content_texts(pugi::xml_node footnote);

std::optional<layout::model::Table> read_idml_table(IdmlReadState& state, pugi::xml_node table,
                                                    TextBudget& budget, std::uint64_t depth);

// The conditions of the designmap that hide their text.
std::unordered_set<std::string> read_idml_hidden_conditions(pugi::xml_node designmap_root);

// The blocks of a story part; empty when the part has no Story element.
layout::model::BlockList read_idml_story(IdmlReadState& state, pugi::xml_node part);

using StoryParts = std::unordered_map<std::string, layout::model::BlockList>;

// Builds the document's stories from the frames that name them, each with its frames in thread order.
void assemble_idml_stories(IdmlReadState& state, StoryParts parts);

}  // namespace layout::idml
