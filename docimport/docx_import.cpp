#include "docimport/docx_import.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/try.hpp"
#include "docimport/complex_script.hpp"
#include "docimport/docx_math.hpp"
#include "docimport/docx_styles.hpp"
#include "docimport/links.hpp"
#include "docimport/packaged_document.hpp"
#include "docimport/paragraph_edits.hpp"
#include "docimport/row_spans.hpp"
#include "docimport/rtf_fields.hpp"

namespace docimport {
namespace {

constexpr std::uint64_t kContentLimit = 0x4000000;
constexpr std::uint64_t kPictureLimit = 0x10000000;
constexpr int kMaxDepth = 32;
constexpr float kDefaultSize = 11;
constexpr std::size_t kMaxBoxNesting = 4;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

struct DocxSizeAccount {
    std::uint64_t content_bytes = 0;
    std::uint64_t picture_bytes = 0;
    bool exhausted = false;

    bool add_content(std::uint64_t amount) {
        content_bytes = saturating_add(content_bytes, amount);
        if (content_bytes > kContentLimit) exhausted = true;
        return !exhausted;
    }
    bool add_picture(std::uint64_t amount) {
        picture_bytes = saturating_add(picture_bytes, amount);
        if (picture_bytes > kPictureLimit) exhausted = true;
        return !exhausted;
    }
};

struct ParagraphBuilder {
    ImportParagraph template_piece;
    ImportParagraph piece;
    TextStats stats;
    std::vector<ImportBlock>& out;
    bool emitted = false;
};

struct ResolvedRun {
    ScriptedFlags look;
    bool hidden = false;
    float size = kDefaultSize;
};

bool resolve_flag(std::optional<bool> direct, std::optional<bool> character, std::optional<bool> paragraph) {
    if (direct) return *direct;
    if (character) return *character;
    return paragraph.value_or(false);
}

// A run raised or lowered in a smaller size than its paragraph's is a superscript or a subscript: other
// programs write those so when they have no vertAlign for them.
ImportPosition resolve_position(const DocxRunProps& direct, const DocxRunProps& character,
                                const DocxRunProps& paragraph, float size) {
    if (auto position = direct.position      ? direct.position
                        : character.position ? character.position
                                             : paragraph.position)
        return *position;
    const std::optional<float> raise = direct.raise ? direct.raise : character.raise;
    if (!raise || *raise == 0.0f || size >= paragraph.size.value_or(kDefaultSize))
        return ImportPosition::Normal;
    return *raise > 0.0f ? ImportPosition::Superscript : ImportPosition::Subscript;
}

// The next element of a drawing, past the content of a text box: that is read as the box's own.
pugi::xml_node next_outside_boxes(pugi::xml_node node, pugi::xml_node scope) {
    return is_named(node, "txbxContent") ? next_element_after(node, scope) : next_element_in(node, scope);
}

class DocxImport {
  public:
    DocxImport(const archive::ZipReader& package, DocxStyles styles, DocxNumbering numbering,
               DocxRelationships relationships, DocxNotes notes)
        : package_(package),
          styles_(std::move(styles)),
          numbering_(std::move(numbering)),
          relationships_(std::move(relationships)),
          notes_(std::move(notes)) {}

    const std::optional<ImportError>& error() const { return error_; }
    bool exhausted() const { return size_.exhausted; }

    void read_body(pugi::xml_node element, std::vector<ImportBlock>& out, int depth) {
        if (depth > kMaxDepth) return;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            if (error_ || size_.exhausted) return;
            const std::string_view name = local_name(child);
            if (name == "p") {
                read_paragraph(child, out);
            } else if (name == "tbl") {
                release_joined(out);
                read_table(child, out, depth);
            } else if (name == "sdt") {
                if (const pugi::xml_node content = first_child_named(child, "sdtContent")) {
                    read_body(content, out, depth + 1);
                }
            } else if (name == "ins" || name == "moveTo" || name == "smartTag" || name == "customXml") {
                read_body(child, out, depth + 1);
            }
        }
    }

    // The text of a paragraph that ran on into none, as at the end of a cell, becomes a paragraph.
    void release_joined(std::vector<ImportBlock>& out) {
        if (joined_runs_.empty() || !size_.add_content(SizeAccount::kBlockCost)) return;
        ImportParagraph paragraph;
        paragraph.runs = std::exchange(joined_runs_, {});
        out.push_back(ImportBlock{std::move(paragraph)});
    }

  private:
    void read_paragraph(pugi::xml_node p, std::vector<ImportBlock>& out) {
        const pugi::xml_node ppr = first_child_named(p, "pPr");
        const std::optional<std::string> style_id = docx_val(first_child_named(ppr, "pStyle"));
        const std::optional<std::uint8_t> heading = paragraph_heading(styles_, ppr);
        ImportAlign align = ImportAlign::Start;
        if (auto direct = docx_align(docx_val(first_child_named(ppr, "jc")))) {
            align = *direct;
        } else if (auto from_style = paragraph_style_align(styles_, style_id)) {
            align = *from_style;
        }
        const std::uint8_t indent = docx_indent(first_child_named(ppr, "ind"))
                                        .or_else([&] { return paragraph_style_indent(styles_, style_id); })
                                        .value_or(0);
        const pugi::xml_node numpr = first_child_named(ppr, "numPr");
        std::optional<std::string> num_id = docx_val(first_child_named(numpr, "numId"));
        std::uint8_t level = 0;
        if (num_id) {
            if (auto ilvl = docx_val(first_child_named(numpr, "ilvl"))) {
                level = static_cast<std::uint8_t>(parse_unsigned(*ilvl, 255).value_or(0));
            }
        } else {
            for (const DocxStyle* style : style_chain(styles_, style_id)) {
                if (style->num_id) {
                    num_id = style->num_id;
                    level = style->num_level;
                    break;
                }
            }
            // A list's level that names the paragraph's style is where its paragraphs stand, whatever
            // level the style gives.
            if (num_id && style_id) {
                if (const auto own = list_level_of_style(numbering_, *num_id, *style_id)) level = *own;
            }
        }
        if (num_id == std::optional<std::string>("0")) num_id.reset();
        // A numbered heading keeps its number as text before its words, as nothing else would show it.
        std::optional<std::string> heading_label;
        if (heading && num_id && numbering_.lists.contains(*num_id)) {
            heading_label = next_list_marker(numbering_, *num_id, level);
            if (!heading_label->empty()) *heading_label += list_label_suffix(numbering_, *num_id, level);
        }
        if (heading) num_id.reset();

        ImportParagraph record;
        if (heading) {
            record.style = ImportStyle::Heading;
            record.heading_level = *heading;
        }
        record.align = align;
        ImportParagraph template_piece = record;
        if (num_id) {
            record.marker = next_list_marker(numbering_, *num_id, level);
            record.list_level = level;
            record.indent = 0;
        } else {
            record.indent = indent;
        }
        template_piece.indent = record.indent;
        // A paragraph set to start a page, as a heading style may be; a table's cell has no page to start.
        if (cells_ == 0 && paragraph_page_break(styles_, ppr, style_id) &&
            size_.add_content(SizeAccount::kBlockCost))
            out.push_back(ImportBlock{ImportBlock::PageBreak{}});
        const DocxRunProps paragraph_props = paragraph_run_props(styles_, style_id, cell_run_props_);
        std::vector<ImportBlock> outer_boxes = std::exchange(box_blocks_, {});
        ParagraphBuilder builder{template_piece, std::move(record), TextStats{}, out};
        builder.stats.size = kDefaultSize;
        for (ImportRun& run : std::exchange(joined_runs_, {})) builder.piece.runs.push_back(std::move(run));
        if (heading_label && !heading_label->empty())
            add_text(builder, *heading_label, resolve_run(pugi::xml_node(), paragraph_props), std::nullopt);
        read_runs(p, paragraph_props, std::nullopt, builder, 0);
        // A paragraph whose mark is hidden, as Word's style separator, or deleted with changes tracked
        // runs on into the next one.
        const pugi::xml_node mark = first_child_named(ppr, "rPr");
        if (docx_on_off(first_child_named(mark, "vanish")) == std::optional<bool>(true) ||
            first_child_named(mark, "del")) {
            joined_runs_ = std::move(builder.piece.runs);
        } else {
            flush(builder, !builder.emitted);
        }
        for (ImportBlock& block : std::exchange(box_blocks_, std::move(outer_boxes)))
            out.push_back(std::move(block));
        // A section that ends here and whose next one starts a page, as a section break of the kind
        // written by default.
        if (cells_ == 0 && ends_section_on_page(ppr) && size_.add_content(SizeAccount::kBlockCost))
            out.push_back(ImportBlock{ImportBlock::PageBreak{}});
    }

    static bool ends_section_on_page(pugi::xml_node ppr) {
        const pugi::xml_node section = first_child_named(ppr, "sectPr");
        if (!section) return false;
        const auto type = docx_val(first_child_named(section, "type"));
        return !type || *type == "nextPage" || *type == "oddPage" || *type == "evenPage";
    }

    void flush(ParagraphBuilder& builder, bool force) {
        ImportParagraph piece = std::move(builder.piece);
        builder.piece = builder.template_piece;
        detect_typed_marker(piece);
        const TextStats& stats = builder.stats;
        if (piece.style == ImportStyle::Body && !piece.marker && stats.visible_chars >= 1 &&
            stats.visible_chars <= 160) {
            std::uint8_t level = 0;
            if (stats.max_size >= 19.5f) {
                level = 1;
            } else if (stats.max_size >= 15.0f) {
                level = 2;
            } else if (stats.max_size >= 13.0f && stats.all_bold) {
                level = 3;
            }
            if (level != 0) {
                piece.style = ImportStyle::Heading;
                piece.heading_level = level;
            }
        }
        const float size = builder.stats.size;
        builder.stats = TextStats{};
        builder.stats.size = size;
        if (!force && !piece.marker && piece.runs.empty()) return;
        if (size_.add_content(SizeAccount::kBlockCost)) builder.out.push_back(ImportBlock{std::move(piece)});
        builder.emitted = true;
    }

    void read_runs(pugi::xml_node container, const DocxRunProps& paragraph_props,
                   const std::optional<std::string>& link, ParagraphBuilder& builder, int depth) {
        if (depth > kMaxDepth) return;
        for (pugi::xml_node child : container.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = local_name(child);
            if (name == "r") {
                read_run(child, paragraph_props, link, builder);
            } else if (name == "hyperlink") {
                std::optional<std::string> inner = link;
                if (auto id = xml_attribute(child, "id")) {
                    const auto target = relationships_.find(*id);
                    if (target != relationships_.end() && is_outward_link(target->second)) {
                        inner = target->second;
                        // Word keeps the part of an address after "#" apart, as the place in the page.
                        const auto place = xml_attribute(child, "anchor");
                        if (place && !place->empty() && inner->find('#') == std::string::npos)
                            *inner += "#" + *place;
                    }
                }
                read_runs(child, paragraph_props, inner, builder, depth + 1);
            } else if (name == "fldSimple") {
                std::optional<std::string> inner = link;
                if (!inner) inner = rtf_hyperlink_target(xml_attribute(child, "instr").value_or(""));
                read_runs(child, paragraph_props, inner, builder, depth + 1);
            } else if (name == "ins" || name == "moveTo" || name == "bdo" || name == "dir" ||
                       name == "smartTag" || name == "customXml") {
                read_runs(child, paragraph_props, link, builder, depth + 1);
            } else if (name == "sdt") {
                if (const pugi::xml_node content = first_child_named(child, "sdtContent")) {
                    read_runs(content, paragraph_props, link, builder, depth + 1);
                }
            } else if (name == "ruby") {
                // Ruby text stands after its base in brackets, as a line of text shows it.
                read_runs(first_child_named(child, "rubyBase"), paragraph_props, link, builder, depth + 1);
                if (const pugi::xml_node ruby_text = first_child_named(child, "rt")) {
                    const ResolvedRun bracket = resolve_run(pugi::xml_node(), paragraph_props);
                    add_text(builder, "(", bracket, link);
                    read_runs(ruby_text, paragraph_props, link, builder, depth + 1);
                    add_text(builder, ")", bracket, link);
                }
            } else if ((name == "oMath" || name == "oMathPara") && showing_field_results()) {
                ResolvedRun run = resolve_run(pugi::xml_node(), paragraph_props);
                for (const MathPiece& piece : docx_math_pieces(child)) {
                    run.look.flags.position = piece.position;
                    add_text(builder, piece.text, run, link);
                }
            }
        }
    }

    ResolvedRun resolve_run(pugi::xml_node rpr, const DocxRunProps& paragraph_props) const {
        const DocxRunProps direct = read_docx_run_props(rpr);
        DocxRunProps character;
        const auto chain = style_chain(styles_, docx_val(first_child_named(rpr, "rStyle")));
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) character.apply((*it)->run_props);
        ResolvedRun run;
        run.look.flags.bold = resolve_flag(direct.bold, character.bold, paragraph_props.bold);
        run.look.flags.italic = resolve_flag(direct.italic, character.italic, paragraph_props.italic);
        run.look.flags.underline =
            resolve_flag(direct.underline, character.underline, paragraph_props.underline);
        run.look.flags.strike = resolve_flag(direct.strike, character.strike, paragraph_props.strike);
        run.look.flags.code = resolve_flag(direct.code, character.code, paragraph_props.code);
        run.size = direct.size.value_or(character.size.value_or(paragraph_props.size.value_or(kDefaultSize)));
        run.look.flags.position = resolve_position(direct, character, paragraph_props, run.size);
        // Capitals win over small capitals where both are on, as word processors show them.
        if (resolve_flag(direct.caps, character.caps, paragraph_props.caps))
            run.look.flags.caps = ImportCaps::AllCaps;
        else if (resolve_flag(direct.small_caps, character.small_caps, paragraph_props.small_caps))
            run.look.flags.caps = ImportCaps::SmallCaps;
        run.hidden = resolve_flag(direct.hidden, character.hidden, paragraph_props.hidden);
        const auto colour = direct.colour      ? direct.colour
                            : character.colour ? character.colour
                                               : paragraph_props.colour;
        if (colour) run.look.flags.colour = *colour;
        run.look.complex_bold =
            resolve_flag(direct.bold_complex, character.bold_complex, paragraph_props.bold_complex);
        run.look.complex_italic =
            resolve_flag(direct.italic_complex, character.italic_complex, paragraph_props.italic_complex);
        run.look.complex_run = resolve_flag(direct.complex, character.complex, paragraph_props.complex);
        return run;
    }

    void add_text(ParagraphBuilder& builder, std::string_view text, const ResolvedRun& run,
                  const std::optional<std::string>& link) {
        if (!size_.add_content(text.size())) return;
        note_run_text(builder.stats, text, run.look.flags.bold);
        add_scripted_run(builder.piece, text, run.look, link);
    }

    void read_run(pugi::xml_node r, const DocxRunProps& paragraph_props,
                  const std::optional<std::string>& link, ParagraphBuilder& builder) {
        const ResolvedRun run = resolve_run(first_child_named(r, "rPr"), paragraph_props);
        if (!run.hidden) builder.stats.size = run.size;
        for (pugi::xml_node child : r.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = local_name(child);
            if (name == "fldChar") {
                read_field_char(xml_attribute(child, "fldCharType").value_or(""));
                continue;
            }
            if (name == "instrText") {
                if (!fields_.empty() && !fields_.back().in_result && is_text_node(child.first_child()) &&
                    fields_.back().instruction.size() < 0x10000)
                    fields_.back().instruction += xml_text(child.first_child());
                continue;
            }
            // Hidden text, and what stands in a field's instruction (a nested field's result too), is not
            // shown; the marks of fields are read also in hidden text, so that fields stay paired.
            if (run.hidden || !showing_field_results()) continue;
            const std::optional<std::string> run_link = link ? link : field_link();
            if (name == "t") {
                if (is_text_node(child.first_child()))
                    add_text(builder, xml_text(child.first_child()), run, run_link);
            } else if (name == "br") {
                if (xml_attribute(child, "type") == std::optional<std::string>("page")) {
                    flush(builder, false);
                    if (size_.add_content(SizeAccount::kBlockCost)) {
                        builder.out.push_back(ImportBlock{ImportBlock::PageBreak{}});
                    }
                    builder.emitted = true;
                } else {
                    add_text(builder, "\n", run, run_link);
                }
            } else if (name == "cr") {
                add_text(builder, "\n", run, run_link);
            } else if (name == "tab" || name == "ptab") {
                add_text(builder, "\t", run, run_link);
            } else if (name == "noBreakHyphen") {
                add_text(builder, "\u2011", run, run_link);
            } else if (name == "softHyphen") {
                add_text(builder, "\u00ad", run, run_link);
            } else if (name == "sym") {
                add_text(builder, "\u2022", run, run_link);
            } else if (name == "drawing" || name == "pict" || name == "object") {
                read_drawing(child, builder);
            } else if (name == "AlternateContent") {
                // A shape written twice, as it is and for older readers: the first form is read.
                pugi::xml_node form = first_child_named(child, "Choice");
                if (!form) form = first_child_named(child, "Fallback");
                for (pugi::xml_node drawing : form.children()) {
                    const std::string_view kind = local_name(drawing);
                    if (kind == "drawing" || kind == "pict" || kind == "object")
                        read_drawing(drawing, builder);
                }
            } else if (name == "footnoteReference" || name == "endnoteReference") {
                const auto& notes = name == "footnoteReference" ? notes_.footnotes : notes_.endnotes;
                const auto note = notes.find(xml_attribute(child, "id").value_or(""));
                if (note != notes.end() && size_.add_content(note->second.size() + SizeAccount::kBlockCost))
                    add_footnote(builder.piece, note->second);
            }
        }
    }

    // A field's result links to the target of a HYPERLINK instruction, as Word writes some links.
    // Fields nest, as a page number inside a link: the innermost link in force gives the text its target.
    void read_field_char(std::string_view type) {
        if (type == "begin") {
            if (fields_.size() < kMaxDepth)
                fields_.emplace_back();
            else
                ++fields_past_depth_;
        } else if (type == "separate") {
            if (fields_past_depth_ == 0 && !fields_.empty() && !fields_.back().in_result) {
                fields_.back().in_result = true;
                fields_.back().link = rtf_hyperlink_target(fields_.back().instruction);
            }
        } else if (type == "end") {
            if (fields_past_depth_ != 0)
                --fields_past_depth_;
            else if (!fields_.empty())
                fields_.pop_back();
        }
    }

    bool showing_field_results() const {
        return fields_past_depth_ == 0 &&
               std::all_of(fields_.begin(), fields_.end(), [](const OpenField& f) { return f.in_result; });
    }

    std::optional<std::string> field_link() const {
        for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {
            if (it->link) return it->link;
        }
        return std::nullopt;
    }

    // A picture (the first the drawing shows outside its text boxes), or a shape whose text boxes hold
    // paragraphs: those follow the paragraph the shape stands in, as the model places no text beside its
    // lines.
    void read_drawing(pugi::xml_node element, ParagraphBuilder& builder) {
        std::optional<std::string> picture;
        std::vector<pugi::xml_node> boxes;
        for (pugi::xml_node node = next_element_in(element, element); node;
             node = next_outside_boxes(node, element)) {
            const std::string_view name = local_name(node);
            if (name == "txbxContent") boxes.push_back(node);
            if (!picture && name == "imagedata") picture = xml_attribute(node, "id");
            if (!picture && name == "blip") picture = xml_attribute(node, "embed");
        }
        if (picture) read_picture(*picture, builder);
        if (boxes_open_ >= kMaxBoxNesting) return;
        for (pugi::xml_node node : boxes) {
            std::vector<ImportBlock> blocks;
            ++boxes_open_;
            read_body(node, blocks, 0);
            release_joined(blocks);
            --boxes_open_;
            for (ImportBlock& block : blocks) box_blocks_.push_back(std::move(block));
        }
    }

    PictureBytes picture_at(const std::string& path) {
        if (const auto cached = picture_cache_.find(path); cached != picture_cache_.end())
            return cached->second;
        EntryRead read = read_zip_entry(package_, path, kPictureEntryLimit);
        PictureBytes bytes;
        if (const auto* error = std::get_if<ImportError>(&read)) {
            if (!error_) error_ = *error;
        } else if (auto* data = std::get_if<std::vector<std::uint8_t>>(&read)) {
            if (size_.add_picture(data->size())) {
                bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*data));
            }
        }
        picture_cache_.emplace(path, bytes);
        return bytes;
    }

    // The picture the relationship id names, as a block after the text before it.
    void read_picture(const std::string& id, ParagraphBuilder& builder) {
        const auto target = relationships_.find(id);
        if (target == relationships_.end()) return;
        PictureBytes bytes = picture_at(target->second);
        if (!bytes) return;
        flush(builder, false);
        if (size_.add_content(SizeAccount::kBlockCost)) {
            ImportBlock::Picture picture;
            picture.bytes = std::move(bytes);
            builder.out.push_back(ImportBlock{std::move(picture)});
        }
        builder.emitted = true;
    }

    // The rows of a table or the cells of a row, also those wrapped in content controls or custom XML.
    static void collect_wrapped(pugi::xml_node element, std::string_view name,
                                std::vector<pugi::xml_node>& out) {
        // The walk enters wrappers only; their depth is bounded by the main part's depth check.
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            if (is_named(child, name)) {
                out.push_back(child);
            } else if (!is_named(child, "tbl")) {
                collect_wrapped(child, name, out);
            }
        }
    }

    void read_table(pugi::xml_node tbl, std::vector<ImportBlock>& out, int depth) {
        ImportTable table;
        for (pugi::xml_node col : first_child_named(tbl, "tblGrid").children()) {
            if (!is_named(col, "gridCol")) continue;
            float width = 0;
            if (auto w = xml_attribute(col, "w"); w && !w->empty()) {
                char* end = nullptr;
                const float v = std::strtof(w->c_str(), &end);
                if (end == w->c_str() + w->size() && std::isfinite(v)) width = v;
            }
            table.column_widths.push_back(width);
        }
        std::vector<pugi::xml_node> rows;
        collect_wrapped(tbl, "tr", rows);
        const pugi::xml_node tblpr = first_child_named(tbl, "tblPr");
        const auto style_id = docx_val(first_child_named(tblpr, "tblStyle"));
        DocxTableShading shading = table_style_shading(styles_, style_id);
        if (const auto own = docx_shading(first_child_named(tblpr, "shd"))) shading.whole = own;
        const DocxTableLook look = read_docx_table_look(tblpr);
        // The cells that a vertical merge of the row above goes on from, by grid column.
        std::map<std::uint64_t, CellPlace> merges;
        for (pugi::xml_node tr : rows) {
            const pugi::xml_node trpr = first_child_named(tr, "trPr");
            // A row deleted by a tracked change is gone from the table as it now stands.
            if (first_child_named(trpr, "del")) continue;
            if (!size_.add_content(SizeAccount::kBlockCost)) break;
            std::map<std::uint64_t, CellPlace> row_merges;
            std::uint64_t column = 0;
            ImportRow row;
            row.header = docx_on_off(first_child_named(trpr, "tblHeader")) == std::optional<bool>(true);
            // Grid columns the row leaves out before its first cell: an empty place keeps the cells in
            // theirs.
            if (auto before =
                    parse_unsigned(docx_val(first_child_named(trpr, "gridBefore")).value_or(""), UINT16_MAX);
                before && *before != 0) {
                row.cells.push_back(
                    ImportCell{{}, static_cast<std::uint16_t>(std::min<std::uint64_t>(*before, 64))});
                column = row.cells.back().colspan;
                size_.add_content(SizeAccount::kBlockCost);
            }
            std::vector<pugi::xml_node> cells;
            collect_wrapped(tr, "tc", cells);
            for (pugi::xml_node tc : cells) {
                const pugi::xml_node tcpr = first_child_named(tc, "tcPr");
                ImportCell cell;
                if (auto span = docx_val(first_child_named(tcpr, "gridSpan"))) {
                    if (auto value = parse_unsigned(*span, UINT16_MAX); value && *value != 0) {
                        cell.colspan = static_cast<std::uint16_t>(std::min<std::uint64_t>(*value, 64));
                    }
                }
                // Older Word merges side by side with "hMerge": a cell that goes on widens the one before.
                if (const pugi::xml_node across = first_child_named(tcpr, "hMerge");
                    across && docx_val(across) != std::optional<std::string>("restart") &&
                    !row.cells.empty()) {
                    ImportCell& before = row.cells.back();
                    before.colspan = static_cast<std::uint16_t>(std::min(before.colspan + cell.colspan, 64));
                    column += cell.colspan;
                    continue;
                }
                // A fill of the cell's own, even none, stands over its style's.
                const DocxCellPlace place{table.rows.size(), rows.size(), column, column + cell.colspan,
                                          table.column_widths.size()};
                const pugi::xml_node shd = first_child_named(tcpr, "shd");
                cell.shading = shd ? docx_shading(shd) : docx_style_shading(shading, look, place);
                const pugi::xml_node merge = first_child_named(tcpr, "vMerge");
                if (!merge || docx_val(merge) == std::optional<std::string>("restart")) {
                    ++cells_;
                    DocxRunProps outer =
                        std::exchange(cell_run_props_, table_cell_run_props(styles_, style_id, look, place));
                    read_body(tc, cell.blocks, depth + 1);
                    release_joined(cell.blocks);
                    cell_run_props_ = std::move(outer);
                    --cells_;
                    if (merge) row_merges[column] = CellPlace{table.rows.size(), row.cells.size()};
                } else if (const auto above = merges.find(column); above != merges.end()) {
                    grow_row_span(table.rows, above->second);
                    row_merges[column] = above->second;
                }
                size_.add_content(SizeAccount::kBlockCost);
                column += cell.colspan;
                row.cells.push_back(std::move(cell));
            }
            merges = std::move(row_merges);
            table.rows.push_back(std::move(row));
        }
        if (!table.rows.empty() && !table.rows.front().header) {
            const std::vector<ImportRun> runs = visible_row_runs(table.rows.front().cells);
            table.rows.front().header =
                !runs.empty() &&
                std::all_of(runs.begin(), runs.end(), [](const ImportRun& r) { return r.flags.bold; });
        }
        out.push_back(ImportBlock{std::move(table)});
    }

    const archive::ZipReader& package_;
    DocxStyles styles_;
    DocxNumbering numbering_;
    DocxRelationships relationships_;
    DocxNotes notes_;
    struct OpenField {
        std::string instruction;
        bool in_result = false;  // past its separator, where the text it shows stands
        std::optional<std::string> link;
    };
    std::vector<OpenField> fields_;  // outermost first
    std::size_t fields_past_depth_ = 0;
    std::unordered_map<std::string, PictureBytes> picture_cache_;
    DocxSizeAccount size_;
    std::optional<ImportError> error_;
    std::size_t cells_ = 0;                // the table cells the walk is in
    std::size_t boxes_open_ = 0;           // the text boxes the walk is in
    std::vector<ImportBlock> box_blocks_;  // of the text boxes of the paragraph being read
    std::vector<ImportRun> joined_runs_;   // of paragraphs that run on into the next one
    DocxRunProps cell_run_props_;          // what the style of the table the walk is in gives its cell
};

}  // namespace

std::expected<ImportParagraphs, ImportError> import_docx(std::vector<std::uint8_t> bytes) {
    BASE_TRY_INTO(package, open_package(std::move(bytes)));
    PartBudget budget;
    BASE_TRY_INTO(document, read_main_part(*package, "word/document.xml", budget));
    BASE_TRY_INTO(styles_tree, read_optional_part(*package, "word/styles.xml", budget));
    BASE_TRY_INTO(numbering_tree, read_optional_part(*package, "word/numbering.xml", budget));
    BASE_TRY_INTO(rels, read_optional_text(*package, "word/_rels/document.xml.rels", budget));
    BASE_TRY_INTO(footnotes, read_optional_part(*package, "word/footnotes.xml", budget));
    BASE_TRY_INTO(endnotes, read_optional_part(*package, "word/endnotes.xml", budget));
    BASE_TRY_INTO(core, read_optional_text(*package, "docProps/core.xml", budget));
    ImportParagraphs result;
    if (*core) result.title = read_docx_title(**core);
    DocxStyles styles = read_docx_styles(*styles_tree ? &**styles_tree : nullptr);
    DocxNumbering numbering = read_docx_numbering(*numbering_tree ? &**numbering_tree : nullptr);
    DocxRelationships relationships = *rels ? read_docx_relationships(**rels) : DocxRelationships{};
    const pugi::xml_node body = first_child_named(document->root_element(), "body");
    if (!body) return std::unexpected(ImportError::Damaged);
    DocxNotes notes{read_docx_notes(*footnotes ? &**footnotes : nullptr),
                    read_docx_notes(*endnotes ? &**endnotes : nullptr)};
    DocxImport walk(*package, std::move(styles), std::move(numbering), std::move(relationships),
                    std::move(notes));
    walk.read_body(body, result.blocks, 0);
    walk.release_joined(result.blocks);
    if (walk.error()) return std::unexpected(*walk.error());
    if (walk.exhausted()) return std::unexpected(ImportError::TooLarge);
    return result;
}

}  // namespace docimport
