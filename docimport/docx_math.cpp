#include "docimport/docx_math.hpp"

#include <string_view>

#include "base/utf8.hpp"
#include "docimport/docx_styles.hpp"

namespace docimport {
namespace {

constexpr int kMaxDepth = 64;

class MathLine {
  public:
    std::vector<MathPiece> take() && { return std::move(pieces_); }

    void read(pugi::xml_node node, ImportPosition position, int depth) {
        if (depth > kMaxDepth) return;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            read_element(child, position, depth + 1);
        }
    }

  private:
    void add(std::string_view text, ImportPosition position) {
        if (text.empty()) return;
        if (!pieces_.empty() && pieces_.back().position == position) {
            pieces_.back().text += text;
        } else {
            pieces_.push_back(MathPiece{std::string(text), position});
        }
    }

    // The character a property of the structure names, as "begChr" of brackets; the default without one.
    static std::string property_char(pugi::xml_node node, std::string_view properties, std::string_view name,
                                     std::string_view fallback) {
        const pugi::xml_node value = first_child_named(first_child_named(node, properties), name);
        if (!value) return std::string(fallback);
        return docx_val(value).value_or("");
    }

    // A part that shows as more than one sign is bracketed where it stands against another, as a/b but
    // (a+b)/c.
    void read_grouped(pugi::xml_node part, ImportPosition position, int depth) {
        std::string text;
        collect_text(part, text, depth);
        const bool single = base::utf8::count_code_points(text) <= 1 || is_word(text);
        if (!single) add("(", position);
        read(part, position, depth);
        if (!single) add(")", position);
    }

    static bool is_word(std::string_view text) {
        for (const char c : text) {
            const bool digit = c >= '0' && c <= '9';
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!digit && !letter && c != '.') return false;
        }
        return true;
    }

    static void collect_text(pugi::xml_node node, std::string& out, int depth) {
        if (depth > kMaxDepth) return;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (is_named(child, "t")) {
                if (is_text_node(child.first_child())) out += xml_text(child.first_child());
            } else {
                collect_text(child, out, depth + 1);
            }
        }
    }

    void read_scripts(pugi::xml_node node, int depth) {
        if (const pugi::xml_node sub = first_child_named(node, "sub"))
            read(sub, ImportPosition::Subscript, depth);
        if (const pugi::xml_node sup = first_child_named(node, "sup"))
            read(sup, ImportPosition::Superscript, depth);
    }

    // The parts named `part` one after another, with `separator` between them.
    void read_parts(pugi::xml_node node, std::string_view part, std::string_view separator,
                    ImportPosition position, int depth) {
        bool first = true;
        for (pugi::xml_node child : node.children()) {
            if (!is_named(child, part)) continue;
            if (!first) add(separator, position);
            first = false;
            // A row of a matrix is a structure of its own; the other parts hold an equation's text.
            if (part == "e") {
                read(child, position, depth);
            } else {
                read_element(child, position, depth);
            }
        }
    }

    static bool degree_hidden(pugi::xml_node rad) {
        return docx_on_off(first_child_named(first_child_named(rad, "radPr"), "degHide")).value_or(false);
    }

    void read_element(pugi::xml_node node, ImportPosition position, int depth) {
        const std::string_view name = local_name(node);
        if (name == "t") {
            if (is_text_node(node.first_child())) add(xml_text(node.first_child()), position);
        } else if (name == "f") {
            read_grouped(first_child_named(node, "num"), position, depth);
            add("/", position);
            read_grouped(first_child_named(node, "den"), position, depth);
        } else if (name == "sSup" || name == "sSub" || name == "sSubSup" || name == "limLow" ||
                   name == "limUpp") {
            read(first_child_named(node, "e"), position, depth);
            if (const pugi::xml_node lim = first_child_named(node, "lim"))
                read(lim, name == "limLow" ? ImportPosition::Subscript : ImportPosition::Superscript, depth);
            read_scripts(node, depth);
        } else if (name == "sPre") {
            read_scripts(node, depth);
            read(first_child_named(node, "e"), position, depth);
        } else if (name == "rad") {
            if (!degree_hidden(node))
                read(first_child_named(node, "deg"), ImportPosition::Superscript, depth);
            add("\u221a", position);
            read_grouped(first_child_named(node, "e"), position, depth);
        } else if (name == "d") {
            add(property_char(node, "dPr", "begChr", "("), position);
            read_parts(node, "e", property_char(node, "dPr", "sepChr", "|"), position, depth);
            add(property_char(node, "dPr", "endChr", ")"), position);
        } else if (name == "nary") {
            add(property_char(node, "naryPr", "chr", "\u222b"), position);
            read_scripts(node, depth);
            read(first_child_named(node, "e"), position, depth);
        } else if (name == "acc") {
            read(first_child_named(node, "e"), position, depth);
            add(property_char(node, "accPr", "chr", "\u0302"), position);
        } else if (name == "bar") {
            read(first_child_named(node, "e"), position, depth);
            add("\u0305", position);
        } else if (name == "eqArr") {
            read_parts(node, "e", "\n", position, depth);
        } else if (name == "m") {
            read_parts(node, "mr", "; ", position, depth);
        } else if (name == "mr") {
            read_parts(node, "e", " ", position, depth);
        } else if (name == "func") {
            read(first_child_named(node, "fName"), position, depth);
            add(" ", position);
            read(first_child_named(node, "e"), position, depth);
        } else if (name.ends_with("Pr")) {
            // Properties of the structure, not its text.
        } else {
            read(node, position, depth);
        }
    }

    std::vector<MathPiece> pieces_;
};

}  // namespace

std::vector<MathPiece> docx_math_pieces(pugi::xml_node equation) {
    MathLine line;
    line.read(equation, ImportPosition::Normal, 0);
    return std::move(line).take();
}

}  // namespace docimport
