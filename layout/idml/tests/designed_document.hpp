#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "layout/idml/tests/whole_document.hpp"

namespace layout::idml::testing {

// A one-pixel red PNG, a picture every reader and writer takes.
inline std::vector<std::uint8_t> red_pixel_png() {
    return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
            0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08,
            0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D,
            0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
}

inline model::Item picture_item(model::Document& document, std::string name, geometry::Rect bounds) {
    model::PictureAsset picture;
    picture.id = model::take_id(document);
    picture.name = std::move(name);
    picture.width = 1;
    picture.height = 1;
    picture.data = red_pixel_png();
    document.assets.push_back(picture);
    model::Item frame;
    frame.id = model::take_id(document);
    frame.bounds = bounds;
    model::ImageFrame image;
    image.asset = picture.id;
    image.fit = model::ImageFit::FillProportionally;
    frame.kind = image;
    return frame;
}

// A text frame at `bounds` of a new story holding `blocks`, on `layer`.
inline model::Item story_frame(model::Document& document, std::vector<model::Block> blocks,
                               geometry::Rect bounds, model::Id layer) {
    model::Story story;
    story.id = model::take_id(document);
    story.blocks = model::BlockList(std::move(blocks));
    model::Item frame = frame_of(document, story, bounds);
    frame.layer = layer;
    document.stories.emplace_back(std::move(story));
    return frame;
}

inline model::Id add_swatch(model::Document& document, std::string name, model::Color color) {
    model::Swatch swatch;
    swatch.id = model::next_swatch_id(document.swatches);
    swatch.name = std::move(name);
    swatch.color = std::move(color);
    document.swatches.swatches.push_back(swatch);
    return swatch.id;
}

// What a user makes beyond the story's text, on top of the whole document: styles based on styles, a
// process and a spot colour at tints, filled and stroked cells, page templates with running footers of
// page numbers, section markers and text variables, two numbering sections, a drawn layer and one that
// does not print, a placed picture and a shape, and text variables in the story.
inline model::Document designed_document() {
    using namespace model;
    Document document = whole_document();
    document.setup.facing = true;
    document.info.title = "The Made Book";
    document.info.author = "A. Writer";
    const Id teal = add_swatch(document, "Teal", Process{Rgb{0.0f, 0.5f, 0.5f}});
    const Id gold = add_swatch(document, "Gold", Spot{"Gold", 1.0f, Process{Cmyk{0.0f, 0.2f, 0.8f, 0.1f}}});

    CharacterStyle strong{"strong", "Strong", "bold", std::nullopt, {}};
    strong.props.paint = static_cast<std::uint32_t>(teal + 1);
    CharacterStyle loud{"loud", "Loud", "strong", std::nullopt, {}};
    loud.props.size = 14.0f;
    loud.props.underline = true;
    document.styles.sheet.character_styles.push_back(strong);
    document.styles.sheet.character_styles.push_back(loud);
    ParagraphStyle lead{"lead", "Lead", "body", std::nullopt, {}};
    lead.props.paragraph.drop_cap.emplace(DropCap{3, 1});
    lead.props.character.size = 13.0f;
    ParagraphStyle pull{"pull", "Pull quote", "lead", "body", {}};
    pull.props.paragraph.align = Align::center();
    pull.props.paragraph.drop_cap = set_to_none<DropCap>();
    pull.props.character.paint = static_cast<std::uint32_t>(gold + 1);
    pull.props.character.tracking = 20.0f;
    pull.props.character.kerning = Kerning::None;
    document.styles.sheet.paragraph_styles.push_back(lead);
    document.styles.sheet.paragraph_styles.push_back(pull);
    ParaExtras pull_extras;
    pull_extras.id = "pull";
    pull_extras.decor.rule_below = ParaRule{true, ColorRef{SwatchRef{teal}}, 2.0, 3.0};
    document.styles.paragraph_extras.push_back(pull_extras);

    document.variables = {{"Chapter", CustomVariable{"The First"}}, {"Book", TitleVariable{}}};
    document.sections = {{0, 1, NumberStyle::RomanLower, "", "Front"},
                         {1, 5, NumberStyle::Arabic, "B-", "Body"}};

    Layer art;
    art.id = take_id(document);
    art.name = "Art";
    art.color = "#e2574c";
    Layer notes;
    notes.id = take_id(document);
    notes.name = "Notes";
    notes.printable = false;
    document.layers.push_back(art);
    document.layers.push_back(notes);
    const Id body_layer = document.layers.front().id;

    // The footer every page shows from its template, and a second template based on the first.
    const auto footer = [&] {
        Para line = styled_para(
            "caption", {text_run("Page "), special_run(PageNumber{}), text_run(" of "),
                        special_run(PageNumber{PageNumberKind::Count}), text_run(" \u2014 "),
                        special_run(SectionMarker{}), text_run(", "), special_run(VariableRef{"Chapter"})});
        return story_frame(document, {Block{std::move(line)}}, {36, 812, 559, 830}, body_layer);
    };
    const Id first_master_id = document.masters.front().id;
    Item left_footer = footer();
    Item right_footer = footer();
    document.masters.front().left.items.make_mut().push_back(left_footer);
    document.masters.front().right.items.make_mut().push_back(right_footer);
    Master chapter;
    chapter.id = take_id(document);
    chapter.name = "B-Chapter";
    chapter.prefix = "B";
    chapter.based_on = first_master_id;
    Item rule;
    rule.id = take_id(document);
    rule.layer = art.id;
    rule.kind = Shape{Line{}};
    rule.bounds = {36, 30, 559, 30};
    rule.appearance.stroke = Stroke{Solid{SwatchRef{gold}, 0.5f}, 2.0, DashStyle::Dashed};
    chapter.right.items.make_mut().push_back(rule);
    chapter.left.items.make_mut().push_back(rule);
    document.masters.push_back(chapter);
    for (std::size_t p = 0; p < document.pages.size(); ++p)
        document.pages.make_mut(p).master = p == 1 ? chapter.id : first_master_id;

    // The spanned table's cells filled and stroked, its body by the table style.
    BlockList& blocks = document.stories.make_mut(0).make_mut().blocks;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const auto* table = std::get_if<Table>(&blocks[b]);
        if (!table || table->columns.size() != 3) continue;
        Table& spanned = std::get<Table>(blocks.make_mut(b));
        spanned.style = "basic-table";
        spanned.cells[0].props.fill = Solid{SwatchRef{teal}, 0.4f};
        spanned.cells[1].props.fill = Solid{SwatchRef{gold}, 0.6f};
        spanned.cells[2].props.stroke = Solid{SwatchRef{teal}, 1.0f};
        spanned.cells[2].props.stroke_width = 2.0;
        spanned.cells[2].props.vertical = VerticalAlign::Center;
        break;
    }

    Item shape;
    shape.id = take_id(document);
    shape.layer = art.id;
    shape.kind = Shape{Ellipse{}};
    shape.bounds = {400, 600, 500, 700};
    shape.appearance.fill = Solid{SwatchRef{teal}, 0.5f};
    shape.appearance.stroke = Stroke{Solid{SwatchRef{gold}, 1.0f}, 3.0, DashStyle::Dotted};
    shape.appearance.opacity = 0.7f;
    document.pages.make_mut(0).items.make_mut().push_back(shape);
    Item note = story_frame(document, {Block{styled_para("body", {text_run("a note to the editor")})}},
                            {400, 720, 550, 760}, notes.id);
    document.pages.make_mut(0).items.make_mut().push_back(note);
    Item placed = picture_item(document, "placed.png", {300, 600, 380, 680});
    placed.layer = art.id;
    placed.link = Link{UrlLink{"https://example.org/picture"}};
    document.pages.make_mut(1).items.make_mut().push_back(placed);

    Item inline_picture = picture_item(document, "inline.png", {0, 0, 12, 12});
    inline_picture.layer = body_layer;
    std::vector<Block> designed = {
        styled_para("lead", {text_run("Once upon a time in the lead, "), text_run("styled on styles"),
                             text_run(" and more.")}),
        styled_para("pull", {text_run("A pull quote in gold.")}),
        styled_para("body", {text_run("This is page "), special_run(PageNumber{}), text_run(", after "),
                             special_run(PageNumber{PageNumberKind::Previous}), text_run(" and before "),
                             special_run(PageNumber{PageNumberKind::Next}), text_run(" of "),
                             special_run(PageNumber{PageNumberKind::Count}), text_run(" in "),
                             special_run(SectionMarker{}), text_run(" of "), special_run(VariableRef{"Book"}),
                             text_run(": "), special_run(VariableRef{"Chapter"}), text_run(".")}),
        styled_para("body", {text_run("A picture "), special_run(AnchoredObject{inline_picture}),
                             text_run(" in the line.")}),
    };
    std::get<Para>(designed[0]).runs[1].style = "loud";
    for (Block& block : designed) blocks.push_back(std::move(block));
    return document;
}

}  // namespace layout::idml::testing
