#include "pdf_engine/font_name_repair.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "pdf_engine/objects.hpp"
#include "pdf_engine/pdf_file.hpp"
#include "pdf_engine/pdf_update.hpp"

namespace pdf_engine {

namespace {

// Three names of each standard face.
constexpr std::array<std::array<std::string_view, 3>, 12> standard_font_aliases{{
    {"Helvetica", "Arial", "ArialMT"},
    {"Helvetica-Bold", "Arial,Bold", "Arial-BoldMT"},
    {"Helvetica-Oblique", "Arial,Italic", "Arial-ItalicMT"},
    {"Helvetica-BoldOblique", "Arial,BoldItalic", "Arial-BoldItalicMT"},
    {"Times-Roman", "TimesNewRoman", "TimesNewRomanPSMT"},
    {"Times-Bold", "TimesNewRoman,Bold", "TimesNewRomanPS-BoldMT"},
    {"Times-Italic", "TimesNewRoman,Italic", "TimesNewRomanPS-ItalicMT"},
    {"Times-BoldItalic", "TimesNewRoman,BoldItalic", "TimesNewRomanPS-BoldItalicMT"},
    {"Courier", "CourierNew", "CourierNewPSMT"},
    {"Courier-Bold", "CourierNew,Bold", "CourierNewPS-BoldMT"},
    {"Courier-Oblique", "CourierNew,Italic", "CourierNewPS-ItalicMT"},
    {"Courier-BoldOblique", "CourierNew,BoldItalic", "CourierNewPS-BoldItalicMT"},
}};

using GroupKey = std::pair<std::string, std::string>;  // (base name, kind)

struct NonEmbeddedMember {
    ObjectId id;
    std::string encoding;
};

const Name* name_of(const std::vector<Entry>& entries, std::string_view key) {
    const Entry* entry = dict_get(entries, key);
    return entry ? std::get_if<Name>(&entry->value) : nullptr;
}

std::string base_name_of(const std::string& name) {
    if (name.size() >= 8 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return name.substr(7);
    }
    return name;
}

bool has_font_file(const std::optional<Dict>& descriptor) {
    if (!descriptor) return false;
    return dict_get(descriptor->entries, "FontFile") || dict_get(descriptor->entries, "FontFile2") ||
           dict_get(descriptor->entries, "FontFile3");
}

std::optional<Dict> descriptor_of(const PdfFile& file, const std::vector<Entry>& font) {
    const Entry* entry = dict_get(font, "FontDescriptor");
    if (!entry) return std::nullopt;
    return resolve_dict(file, entry->value);
}

bool is_embedded(const PdfFile& file, const Dict& font, const std::string& kind) {
    if (kind != "Type0") return has_font_file(descriptor_of(file, font.entries));
    const Entry* descendants = dict_get(font.entries, "DescendantFonts");
    if (!descendants) return false;
    std::optional<Object> value = descendants->value;
    if (const auto* ref = std::get_if<Ref>(&*value)) {
        auto loaded = load_object(file, ref->number, ref->generation);
        if (!loaded) return false;
        value = std::move(loaded->parsed_item.value);
    }
    const auto* array = std::get_if<Array>(&*value);
    if (!array || array->items.empty()) return false;
    const auto descendant = resolve_dict(file, array->items.front().value);
    if (!descendant) return false;
    return has_font_file(descriptor_of(file, descendant->entries));
}

std::string encoding_text(const PdfFile& file, const std::vector<Entry>& font) {
    const Entry* entry = dict_get(font, "Encoding");
    if (!entry) return {};
    if (const auto* ref = std::get_if<Ref>(&entry->value)) {
        auto loaded = load_object(file, ref->number, ref->generation);
        return loaded ? describe(loaded->parsed_item.value) : std::string("unloadable");
    }
    return describe(entry->value);
}

// Renames one font: its BaseFont entries replaced by the new name at the end of the dictionary.
bool rename_font(const PdfFile& file, PdfUpdate& update, ObjectId id, const std::string& new_name) {
    auto loaded = load_object(file, id.first, id.second);
    if (!loaded) return false;
    const auto* dict = std::get_if<Dict>(&loaded->parsed_item.value);
    if (!dict) return false;
    const std::string name = write_name(new_name);
    set_object(update, id.first, id.second,
               rewrite_dict_entry(loaded->source_bytes(), *dict, "BaseFont", name));
    return true;
}

}  // namespace

std::optional<std::string> repair_font_names(std::string_view bytes) {
    // Font dictionaries inside compressed object streams do not show their keys in the raw bytes.
    const bool may_hold_fonts =
        bytes.find("/BaseFont") != std::string_view::npos || bytes.find("/ObjStm") != std::string_view::npos;
    if (!may_hold_fonts || bytes.find("/ByteRange") != std::string_view::npos) return std::nullopt;
    const auto file = open_pdf(bytes);
    if (!file || dict_get(file->trailer.entries, "Encrypt")) return std::nullopt;

    std::vector<ObjectId> objects;
    for (const auto& [number, entry] : file->xref) {
        if (const auto* in_file = std::get_if<InFile>(&entry))
            objects.emplace_back(number, in_file->generation);
        if (std::holds_alternative<InStream>(entry)) objects.emplace_back(number, 0);
    }
    std::sort(objects.begin(), objects.end());

    std::set<std::string> used;
    std::map<GroupKey, std::vector<ObjectId>> embedded;
    std::map<GroupKey, std::vector<NonEmbeddedMember>> not_embedded;
    for (const ObjectId& id : objects) {
        const auto loaded = load_object(*file, id.first, id.second);
        if (!loaded) continue;
        const auto* dict = std::get_if<Dict>(&loaded->parsed_item.value);
        if (!dict) continue;
        if (dict_get(dict->entries, "Type")) {
            const Name* type = name_of(dict->entries, "Type");
            if (!type || type->bytes != "Font") continue;
        }
        const Name* subtype = name_of(dict->entries, "Subtype");
        if (!subtype) continue;
        std::string kind;
        if (subtype->bytes == "Type1" || subtype->bytes == "MMType1") {
            kind = "Type1";
        } else if (subtype->bytes == "TrueType" || subtype->bytes == "Type0") {
            kind = subtype->bytes;
        } else {
            continue;
        }
        const Name* base_font = name_of(dict->entries, "BaseFont");
        if (!base_font) continue;
        std::string base = base_name_of(base_font->bytes);
        used.insert(base);
        GroupKey key{std::move(base), kind};
        if (is_embedded(*file, *dict, kind)) {
            embedded[key].push_back(id);
        } else {
            not_embedded[key].push_back({id, encoding_text(*file, dict->entries)});
        }
    }

    PdfUpdate update(*file);
    bool changed = false;
    for (const auto& [key, members] : embedded) {
        for (std::size_t i = 1; i < members.size(); ++i) {
            const auto loaded = load_object(*file, members[i].first, members[i].second);
            if (!loaded || !std::holds_alternative<Dict>(loaded->parsed_item.value)) continue;
            std::string candidate;
            for (std::uint64_t counter = 2;; ++counter) {
                candidate = key.first + ",S" + std::to_string(counter);
                if (!used.contains(candidate)) break;
            }
            used.insert(candidate);
            changed |= rename_font(*file, update, members[i], candidate);
        }
    }
    for (const auto& [key, members] : not_embedded) {
        const auto row =
            std::find_if(standard_font_aliases.begin(), standard_font_aliases.end(),
                         [&](const auto& r) { return std::find(r.begin(), r.end(), key.first) != r.end(); });
        if (row == standard_font_aliases.end()) continue;
        for (std::size_t i = 1; i < members.size(); ++i) {
            if (members[i].encoding == members.front().encoding) continue;
            const auto free_name = std::find_if(
                row->begin(), row->end(), [&](std::string_view n) { return !used.contains(std::string(n)); });
            if (free_name == row->end()) continue;
            const auto loaded = load_object(*file, members[i].id.first, members[i].id.second);
            if (!loaded || !std::holds_alternative<Dict>(loaded->parsed_item.value)) continue;
            used.insert(std::string(*free_name));
            changed |= rename_font(*file, update, members[i].id, std::string(*free_name));
        }
    }
    if (!changed) return std::nullopt;
    auto written = write_update(update);
    if (!written) return std::nullopt;
    return std::move(written->bytes);
}

}  // namespace pdf_engine
