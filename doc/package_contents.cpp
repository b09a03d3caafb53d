#include "doc/package_contents.hpp"

#include "base/json_parse.hpp"

namespace doc {

std::optional<PackageContents> package_contents_from(doc_format::DocumentContent content) {
    auto parsed = base::json::parse(content.content);
    if (!parsed) return std::nullopt;
    PackageContents out;
    out.document = std::move(parsed->value);
    out.parts = std::move(content.parts);
    out.chunks = std::move(content.chunks);
    out.thumbnail = std::move(content.thumbnail);
    out.created = content.package.created;
    out.version = content.package.version;
    out.min_reader = content.package.min_reader;
    out.newer = content.package.newer;
    out.extra = std::move(content.package.extra);
    return out;
}

}  // namespace doc
