#include "docimport/packaged_document.hpp"

#include <algorithm>
#include <cstddef>

#include "archive/declared_count.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"

namespace docimport {
namespace {

constexpr std::size_t kMaxDepth = 256;

std::span<std::byte> as_writable_bytes(std::vector<std::uint8_t>& buffer) {
    return std::as_writable_bytes(std::span(buffer));
}

}  // namespace

std::optional<std::uint64_t> zip_entry_count(std::span<const std::uint8_t> bytes) {
    return archive::declared_entry_count(std::as_bytes(bytes));
}

std::expected<archive::ZipReader, ImportError> open_package(std::vector<std::uint8_t> bytes) {
    if (const auto count = zip_entry_count(bytes); count && *count > kMaxPackageEntries) {
        return std::unexpected(ImportError::TooLarge);
    }
    std::vector<std::byte> owned(bytes.size());
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(owned.data()));
    bytes = {};
    auto package = archive::ZipReader::open_bytes(std::move(owned));
    if (!package) return std::unexpected(ImportError::Damaged);
    if (package->entries().size() > kMaxPackageEntries) return std::unexpected(ImportError::TooLarge);
    return std::move(*package);
}

EntryRead read_zip_entry(const archive::ZipReader& package, std::string_view name, std::uint64_t limit) {
    const archive::Entry* entry = package.find(name);
    if (entry == nullptr || entry->encrypted() || !package.data_offset(*entry)) return Missing{};
    if (entry->size > limit) return ImportError::TooLarge;
    // One byte past what is expected shows whether the data runs on; a declared size that lied
    // small is read again up to the limit.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(entry->size) + 1);
    auto read = package.read(*entry, as_writable_bytes(buffer));
    if (!read) return ImportError::Damaged;
    if (read->size > entry->size && entry->size < limit) {
        buffer.assign(static_cast<std::size_t>(limit) + 1, 0);
        read = package.read(*entry, as_writable_bytes(buffer));
        if (!read) return ImportError::Damaged;
    }
    if (read->size > limit) return ImportError::TooLarge;
    buffer.resize(read->size);
    return buffer;
}

PartText read_zip_text(const archive::ZipReader& package, std::string_view name, PartBudget& budget) {
    const std::uint64_t limit =
        budget.bytes_used >= PartBudget::kByteLimit ? 0 : PartBudget::kByteLimit - budget.bytes_used;
    EntryRead read = read_zip_entry(package, name, limit);
    if (std::holds_alternative<Missing>(read)) return Missing{};
    if (const auto* error = std::get_if<ImportError>(&read)) return *error;
    const auto& bytes = std::get<std::vector<std::uint8_t>>(read);
    budget.bytes_used += bytes.size();
    budget.markup_used += static_cast<std::uint64_t>(
        std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == '<' || b == '='; }));
    if (budget.markup_used > PartBudget::kMarkupLimit) return ImportError::TooLarge;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (base::utf8::is_valid(text)) return std::string(text);
    return base::utf8::sanitize(text);
}

std::optional<XmlTree> parse_odt_xml(std::string_view text) {
    return parse_xml(text, kMaxPartNodes);
}
std::optional<XmlTree> parse_docx_xml(std::string_view text) {
    return parse_xml(text, kMaxPartNodes);
}

bool xml_too_deep(const XmlTree& tree) {
    std::vector<std::pair<pugi::xml_node, std::size_t>> stack{{tree.root(), 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxDepth) return true;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) stack.emplace_back(child, depth + 1);
        }
    }
    return false;
}

std::expected<XmlTree, ImportError> read_main_part(const archive::ZipReader& package, std::string_view name,
                                                   PartBudget& budget) {
    PartText text = read_zip_text(package, name, budget);
    if (std::holds_alternative<Missing>(text)) return std::unexpected(ImportError::Damaged);
    if (const auto* error = std::get_if<ImportError>(&text)) return std::unexpected(*error);
    auto tree = parse_xml(std::get<std::string>(text), kMaxPartNodes);
    if (!tree) return std::unexpected(ImportError::Damaged);
    if (xml_too_deep(*tree)) return std::unexpected(ImportError::TooLarge);
    return std::move(*tree);
}

std::expected<std::optional<std::string>, ImportError> read_optional_text(const archive::ZipReader& package,
                                                                          std::string_view name,
                                                                          PartBudget& budget) {
    PartText text = read_zip_text(package, name, budget);
    if (std::holds_alternative<Missing>(text)) return std::optional<std::string>{};
    if (const auto* error = std::get_if<ImportError>(&text)) return std::unexpected(*error);
    return std::optional<std::string>(std::move(std::get<std::string>(text)));
}

std::expected<std::optional<XmlTree>, ImportError> read_optional_part(const archive::ZipReader& package,
                                                                      std::string_view name,
                                                                      PartBudget& budget) {
    BASE_TRY_INTO(text, read_optional_text(package, name, budget));
    if (!*text) return std::optional<XmlTree>{};
    return parse_xml(**text, kMaxPartNodes);
}

}  // namespace docimport
