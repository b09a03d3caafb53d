#pragma once

#include <pugixml.hpp>

#include <string>

#include "layout/model/document.hpp"

namespace layout::idml {

inline constexpr std::string_view kIdmlMetadataPart = "META-INF/metadata.xml";

// The document's title, author and language as the XMP packet of the package's metadata part, where
// other programs and our reader find them; nothing when the document has none of them.
std::string idml_metadata_part(const layout::model::FileInfo& info);

// The title, author and language of a metadata part's packet; what it lacks stays as it was.
void read_idml_metadata(pugi::xml_node root, layout::model::FileInfo& info);

}  // namespace layout::idml
