#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "layout/scene/frame_text.hpp"
#include "layout/scene/scene.hpp"

namespace layout::scene {

// Appends the scene of one frame of a composed story: tables, paragraph shading, the lines, borders
// and rules, footnotes; or, for text on a path, the glyphs placed one by one along it.
void text_frame_scene(const model::Document& document, const compose::ComposedStory& story, std::size_t frame,
                      std::vector<SceneNode>& nodes);
// The same given the indices of the frame's lines in the story, in story order.
void text_frame_scene(const model::Document& document, const compose::ComposedStory& story, std::size_t frame,
                      const std::vector<std::size_t>& lines, std::vector<SceneNode>& nodes);

// Whether two story blocks draw the same shading, borders and rules under the same styles: of a
// paragraph's record, the frame's decorations read only its style and its own decoration.
bool same_decoration(const model::Block& a, const model::Block& b);

// The indices of each frame's lines in the story, in story order.
std::vector<std::vector<std::size_t>> frame_lines(const compose::ComposedStory& story);

// The nodes of one composed line; `links` is empty for lines in footnotes.
void line_scene(const model::Document& document, const text_engine::ComposedLine& line, std::string_view text,
                const Affine& transform, std::vector<SceneNode>& nodes,
                const std::vector<compose::LinkRange>& links);

// The characters each glyph of a run stands for, in glyph order. Given the end of the run's text, the
// last cluster stands for the characters up to it, and for none when it lies at or past it.
std::vector<std::string> glyph_cluster_texts(std::string_view text, const std::vector<std::uint64_t>& offsets,
                                             std::optional<std::uint64_t> run_end = std::nullopt);

// A filled band for a paragraph rule from x0 to x1, centred on `centre`.
std::optional<PathNode> paragraph_rule_band(const model::Document& document, const Affine& transform,
                                            double x0, double x1, double centre, const model::ParaRule& rule);

// A glyph run's colour reference: 0 none, otherwise the swatch id plus one; black when not found.
Color run_color(const model::Document& document, std::uint32_t reference);

// The composed text of a document as the item scenes read it, with each frame's lines found once.
class ComposedText final : public FrameTextSource {
  public:
    ComposedText(const model::Document& document, const std::vector<compose::ComposedStory>& stories);
    std::optional<ComposedFrameView> find_frame(model::Id item, bool from_template,
                                                std::uint64_t page_index) const override;
    std::vector<model::Item> append_text(model::Id item, bool from_template, std::uint64_t page_index,
                                         std::vector<SceneNode>& nodes) const override;

  private:
    std::pair<const compose::ComposedStory*, std::size_t> locate(model::Id item, bool from_template,
                                                                 std::uint64_t page_index) const;
    // The indices of a frame's lines.
    std::vector<std::size_t> lines_of(const compose::ComposedStory& story, std::size_t frame) const;

    const model::Document& document_;
    const std::vector<compose::ComposedStory>& stories_;
    // By story and frame, for stories whose lines are not in frame order.
    std::vector<std::vector<std::vector<std::size_t>>> lines_;
};

// The glyph runs of one text frame, for turning its text into outlines; empty when no composed story
// shows the frame.
std::vector<SceneNode> text_to_outlines(const model::Document& document,
                                        const std::vector<compose::ComposedStory>& stories, model::Id frame);

}  // namespace layout::scene
