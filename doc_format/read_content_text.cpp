#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "base/json_parse_part.hpp"
#include "doc_format/content.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/detail/read_root.hpp"
#include "doc_format/read_document.hpp"

namespace doc_format {

namespace {

namespace json = base::json;
namespace model = layout::model;
using detail::Value;

constexpr std::size_t max_walked_members = 64;

// Walks the outer levels of a JSON text by hand and parses what lies below them one value at a time.
// Every refusal (a syntax error, a repeated key, anything unexpected) only means "read the whole
// text instead", which then gives the exact error.
class Walker {
  public:
    explicit Walker(std::string_view text) : text_(text) {}

    bool take(char c) {
        skip_space();
        if (pos_ == text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    bool at_end() {
        skip_space();
        return pos_ == text_.size();
    }

    // The value starting here, inside `depth` open arrays and objects.
    std::optional<Value> value(std::size_t depth) {
        auto part = json::parse_part(text_, pos_, depth);
        if (!part) return std::nullopt;
        pos_ = part->end;
        return std::move(part->value);
    }

    // The members of the object starting here, which is the `depth`th open container: `member(key)`
    // reads each value from the walker.
    template <typename Member>
    bool object(std::size_t depth, Member&& member) {
        if (!take('{')) return false;
        if (take('}')) return true;
        std::vector<std::string> seen;
        do {
            if (!take_key(depth, seen)) return false;
            if (!take(':') || !member(std::string_view(seen.back()))) return false;
        } while (take(','));
        return take('}');
    }

    // The elements of the array starting here: `element()` reads each from the walker.
    template <typename Element>
    bool array(Element&& element) {
        if (!take('[')) return false;
        if (take(']')) return true;
        do {
            if (!element()) return false;
        } while (take(','));
        return take(']');
    }

  private:
    void skip_space() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }

    // A key not seen before in this object; a repeated one is left to the whole parse, which keeps its
    // first position with its later value. So are objects with far more members than the records here
    // have, which the whole parse checks for repeats through a hash table rather than this scan.
    bool take_key(std::size_t depth, std::vector<std::string>& seen) {
        if (seen.size() >= max_walked_members) return false;
        skip_space();
        if (pos_ == text_.size() || text_[pos_] != '"') return false;
        auto key = value(depth);
        if (!key || !key->is_string()) return false;
        const std::string_view text = key->as_string();
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) return false;
        seen.emplace_back(text);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The layout with its pages and stories read as they come; in `layout` they stand as empty lists.
struct Parts {
    Value root = Value::object();
    Value layout = Value::object();
    std::vector<model::Page> pages;
    std::vector<base::Cow<model::Story>> stories;
};

bool walk_layout(Walker& walker, Parts& parts) {
    return walker.object(2, [&](std::string_view key) {
        if (key == "pages") {
            parts.layout.insert(key, Value::array());
            return walker.array([&] {
                auto value = walker.value(3);
                if (!value) return false;
                auto page = detail::read_page(*value);
                if (!page) return false;
                parts.pages.push_back(std::move(*page));
                return true;
            });
        }
        if (key == "stories") {
            parts.layout.insert(key, Value::array());
            return walker.array([&] {
                auto value = walker.value(3);
                if (!value) return false;
                auto story = detail::read_story(*value);
                if (!story) return false;
                parts.stories.emplace_back(std::move(*story));
                return true;
            });
        }
        auto value = walker.value(2);
        if (!value) return false;
        parts.layout.insert(key, std::move(*value));
        return true;
    });
}

// The state when the text reads without any error on the way; none otherwise.
std::optional<std::expected<DocumentState, std::string>> read_in_parts(std::string_view text,
                                                                       const ChunkMap& chunks) {
    Walker walker(text);
    Parts parts;
    bool has_layout = false;
    const bool walked = walker.object(1, [&](std::string_view key) {
        if (key == "layout") {
            // Held in its place among the root's members, which are read in order.
            has_layout = true;
            parts.root.insert(key, Value());
            return walk_layout(walker, parts);
        }
        auto value = walker.value(1);
        if (!value) return false;
        parts.root.insert(key, std::move(*value));
        return true;
    });
    if (!walked || !has_layout || !walker.at_end()) return std::nullopt;
    *parts.root.find("layout") = std::move(parts.layout);
    auto root = detail::read_root(parts.root);
    if (!root || root->assets.size() > max_pictures) return std::nullopt;
    auto document = detail::read_document(*root->layout);
    if (!document) return std::nullopt;
    document->pages = std::move(parts.pages);
    document->stories = std::move(parts.stories);
    return detail::finish_content(std::move(*root), std::move(*document), chunks);
}

}  // namespace

std::expected<DocumentState, std::string> read_content_text(std::string_view text, const ChunkMap& chunks) {
    if (auto state = read_in_parts(text, chunks)) return std::move(*state);
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(parsed.error().to_string());
    return read_content(parsed->value, chunks);
}

}  // namespace doc_format
