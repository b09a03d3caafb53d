#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "archive/zip_writer.hpp"

namespace layout::idml::testing {

inline std::vector<std::byte> zip_of(const std::vector<std::pair<std::string, std::string>>& parts) {
    archive::MemorySink sink;
    archive::ZipWriter writer(sink);
    for (const auto& [name, text] : parts) {
        (void)writer.add(name, std::as_bytes(std::span(text.data(), text.size())));
    }
    (void)writer.finish();
    return sink.take();
}

inline std::string designmap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document "
           "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\">" +
           body + "</Document>";
}

inline std::string wrapped(const std::string& kind, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<idPkg:" + kind +
           " xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\">" + body +
           "</idPkg:" + kind + ">";
}

// A package of one spread and one story, with the given spread and story bodies.
inline std::vector<std::byte> one_spread_package(
    const std::string& spread_body, const std::string& story_body, const std::string& extra_designmap = {},
    std::vector<std::pair<std::string, std::string>> extra = {}) {
    std::vector<std::pair<std::string, std::string>> parts{
        {"designmap.xml", designmap(extra_designmap + "<idPkg:Spread src=\"Spreads/s.xml\"/>"
                                                      "<idPkg:Story src=\"Stories/st.xml\"/>")},
        {"Spreads/s.xml", wrapped("Spread", "<Spread Self=\"sp\">" + spread_body + "</Spread>")},
        {"Stories/st.xml", wrapped("Story", "<Story Self=\"u1\">" + story_body + "</Story>")},
    };
    for (auto& part : extra) parts.push_back(std::move(part));
    return zip_of(parts);
}

}  // namespace layout::idml::testing
