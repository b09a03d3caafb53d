#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/cow.hpp"
#include "doc_format/picture_chunk_ids.hpp"
#include "layout/model/document.hpp"
#include "layout/model/extra.hpp"

namespace doc_format {

// The measurement unit the interface shows for a document; lengths inside it are always points.
enum class Units : std::uint8_t { Millimetres, Centimetres, Inches, Points, Picas };

std::string_view units_name(Units units);

// The content's "settings": the unit, then the members this version does not know, in read order.
struct Settings {
    Units units = Units::Millimetres;
    layout::model::Extra extra;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// What the program holds for one open document and every edit step keeps.
struct DocumentState {
    layout::model::Document layout;
    layout::model::Extra extra;    // root members of the content other than layout, settings and assets
    base::Cow<Settings> settings;  // shared by copies until one of them changes it
    // The pictures' chunk ids, shared by every copy of the state; not part of its value.
    std::shared_ptr<PictureChunkIds> chunk_ids = std::make_shared<PictureChunkIds>();
};

// A state around a document built in code or freshly read: no root members, millimetres.
DocumentState document_from_layout(layout::model::Document document);

// A copy sharing the settings record, the item lists, stories and pictures until one side changes them.
DocumentState clone_document_state(const DocumentState& state);

// Write access to the state's own settings record, copied first when another state shares it.
Settings& settings_make_mut(DocumentState& state);

// Documents equal, settings with the same units and members, root members the same in any order.
bool eq_document(const DocumentState& a, const DocumentState& b);

}  // namespace doc_format
