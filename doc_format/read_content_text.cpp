#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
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
    explicit Walker(std::string_view text) : text_(text), parser_(text) {}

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

    // The next character is `c`; nothing is taken.
    bool peek(char c) {
        skip_space();
        return pos_ != text_.size() && text_[pos_] == c;
    }

    std::size_t pos() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }

    // The string starting here, read into `out` without a value of its own.
    bool string(std::string& out) {
        const auto end = parser_.string(pos_, out);
        if (!end) return false;
        pos_ = *end;
        return true;
    }

    // The value starting here, inside `depth` open arrays and objects.
    std::optional<Value> value(std::size_t depth) {
        if (auto scalar = plain_scalar()) return scalar;
        auto part = parser_.part(pos_, depth);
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
        // The keys of every open object at one depth share one list, so no object allocates its own.
        if (keys_.size() < depth) keys_.resize(depth);
        Keys& seen = keys_[depth - 1];
        seen.count = 0;
        do {
            if (!take_key(seen)) return false;
            if (!take(':') || !member(seen.names[seen.count - 1])) return false;
        } while (take(','));
        return take('}');
    }

    // The members of the object of `schema` starting here, the `depth`th open container:
    // `member(i, key)` reads each value from the walker, i being the key's index in the schema (its
    // number of keys when it has none). Keys of the schema are told apart by their bits in `seen`.
    template <typename Member>
    bool fields(std::size_t depth, const detail::Schema& schema, std::uint32_t& seen, Member&& member) {
        if (!take('{')) return false;
        if (take('}')) return true;
        if (keys_.size() < depth) keys_.resize(depth);
        Keys& unknown = keys_[depth - 1];
        unknown.count = 0;
        std::size_t members = 0;
        do {
            std::string_view key;
            if (++members > max_walked_members || !plain_key(key)) return false;
            const std::size_t i = key_index(schema, key);
            if (i < schema.keys.size()) {
                const std::uint32_t bit = std::uint32_t{1} << i;
                if (seen & bit) return false;
                seen |= bit;
            } else if (!unknown.add(key)) {
                return false;
            }
            if (!take(':') || !member(i, key)) return false;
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
    // Null, true, false or a small whole number, the commonest values of the records' fields, read
    // here as the parser reads them but without its setting up for each value; none for the rest,
    // which the parser reads.
    std::optional<Value> plain_scalar() {
        skip_space();
        if (pos_ == text_.size()) return std::nullopt;
        const auto literal = [&](std::string_view word, Value v) -> std::optional<Value> {
            if (text_.substr(pos_, word.size()) != word) return std::nullopt;
            pos_ += word.size();
            return v;
        };
        switch (text_[pos_]) {
            case 'n':
                return literal("null", Value());
            case 't':
                return literal("true", Value(true));
            case 'f':
                return literal("false", Value(false));
            default:
                break;
        }
        // At most 19 digits never overflow; a leading zero, a fraction or an exponent go to the parser.
        constexpr std::size_t max_digits = 19;
        std::size_t end = pos_;
        std::uint64_t n = 0;
        while (end < text_.size() && end - pos_ < max_digits && is_digit(text_[end]))
            n = n * 10 + static_cast<std::uint64_t>(text_[end++] - '0');
        if (end == pos_ || (text_[pos_] == '0' && end - pos_ > 1)) return std::nullopt;
        if (end < text_.size() &&
            (is_digit(text_[end]) || text_[end] == '.' || text_[end] == 'e' || text_[end] == 'E'))
            return std::nullopt;
        pos_ = end;
        return Value(n);
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    // Saved text is compact, so the first byte looked at is nearly always past any space: one
    // comparison sets it apart from the four space bytes.
    void skip_space() {
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ' &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }

    // A key not seen before in this object; a repeated one is left to the whole parse, which keeps its
    // first position with its later value. So are objects with far more members than the records here
    // have, which the whole parse checks for repeats through a hash table rather than this scan, and
    // keys with escapes or bytes beyond ASCII, which none of the records' keys hold.
    struct Keys {
        std::vector<std::string_view> names;  // views of the text
        std::size_t count = 0;

        // False when the key was seen before.
        bool add(std::string_view key) {
            const auto first = names.begin();
            const auto last = first + static_cast<std::ptrdiff_t>(count);
            if (std::find(first, last, key) != last) return false;
            if (names.size() == count) names.emplace_back();
            names[count++] = key;
            return true;
        }
    };

    // The key starting here as a view of the text.
    bool plain_key(std::string_view& key) {
        skip_space();
        if (pos_ == text_.size() || text_[pos_] != '"') return false;
        std::size_t end = pos_ + 1;
        for (; end < text_.size() && text_[end] != '"'; ++end) {
            const auto c = static_cast<unsigned char>(text_[end]);
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        if (end == text_.size()) return false;
        key = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        return true;
    }

    bool take_key(Keys& seen) {
        if (seen.count >= max_walked_members) return false;
        std::string_view key;
        return plain_key(key) && seen.add(key);
    }

    // The bytes after the first of two keys of one length. Keys are a few bytes long: comparing them
    // in place beats a call to memcmp.
    static bool same_tail(std::string_view a, std::string_view b) {
        for (std::size_t i = 1; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // Its index among the schema's keys: lengths and first bytes set most of them apart unread.
    static std::size_t key_index(const detail::Schema& schema, std::string_view key) {
        const std::size_t n = schema.keys.size();
        if (key.empty()) return detail::key_index(schema, key);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view k = schema.keys[i];
            if (k.size() == key.size() && k[0] == key[0] && same_tail(k, key)) return i;
        }
        return n;
    }

    std::string_view text_;
    json::PartParser parser_;
    std::size_t pos_ = 0;
    std::deque<Keys> keys_;  // grows at its end only, so an open object's list stays where it is
};

// Reads a story's records straight from the text into their places: no value tree is built for
// paragraphs and runs. Other shapes (a table, a run in array form) are parsed as values and handed to
// the record readers, and the fields these records share with them are read by the same functions,
// so both ways read alike. Any refusal leaves the whole text to the full parse, as above.
class RecordReader {
  public:
    explicit RecordReader(Walker& walker) : walker_(walker) {}

    // A page object, inside the root, the layout and the page list; its items are read in place.
    bool page(model::Page& page) {
        return record(
            4, detail::page_schema,
            [&](std::size_t i) -> std::optional<bool> {
                if (i != 1) return std::nullopt;
                std::vector<model::Item> items;
                if (!list(
                        5, items_, items, [&](model::Item& item) { return this->item(item); },
                        detail::read_item_into))
                    return false;
                page.items = model::ItemList(std::move(items));
                return true;
            },
            [&](std::size_t i, const Value& v) { return detail::read_page_field(i, v, page); },
            [&](std::string_view key, Value v) { page.extra.insert(key, std::move(v)); });
    }

    // The story object, inside the root, the layout and the story list.
    bool story(model::Story& story) {
        return record(
            4, detail::story_schema,
            [&](std::size_t i) -> std::optional<bool> {
                if (i == 1)
                    return list(
                        5, story.blocks, [&](model::Block& b) { return para_block(b); },
                        [&](const Value& v, model::Block& b) {
                            plain_text_ = false;
                            return detail::read_block_into(v, b);
                        });
                return std::nullopt;
            },
            [&](std::size_t i, const Value& v) { return detail::read_story_field(i, v, story); },
            [&](std::string_view key, Value v) { story.extra.insert(key, std::move(v)); });
    }

    // Every block read so far was a paragraph read in place, and none of its runs held an object.
    bool plain_text() const { return plain_text_; }

  private:
    bool item(model::Item& item) {
        return record(
            6, detail::item_schema,
            [&](std::size_t i) -> std::optional<bool> {
                if (i == 1) return text(item.name);
                if (i == 3) return kind(item.kind);
                if (i == 4)
                    return record(
                        7, detail::rect_schema, [](std::size_t) { return std::optional<bool>(); },
                        [&](std::size_t k, const Value& v) {
                            return detail::read_rect_field(k, v, item.bounds);
                        },
                        [](std::string_view, Value) {});  // a rectangle keeps no members it does not know
                if (i == 5)
                    return numbers(7, 6, [&](std::size_t k, const Value& v) {
                        return detail::read_transform_element(k, v, item.transform);
                    });
                if (i == 8)
                    return record(
                        7, detail::appearance_schema, [](std::size_t) { return std::optional<bool>(); },
                        [&](std::size_t k, const Value& v) {
                            return detail::read_appearance_field(k, v, item.appearance);
                        },
                        [](std::string_view, Value) {});  // an appearance keeps no members it does not know
                return std::nullopt;
            },
            [&](std::size_t i, const Value& v) { return detail::read_item_field(i, v, item); },
            [&](std::string_view key, Value v) { item.extra.insert(key, std::move(v)); });
    }

    // {"Text": {...}} and {"Image": {...}} read in place; other kinds from their parsed value.
    std::optional<bool> kind(model::ItemKind& kind) {
        const std::size_t start = walker_.pos();
        if (!walker_.take('{') || !walker_.peek('"') || !walker_.string(name_) || !walker_.take(':') ||
            !walker_.peek('{') || (name_ != "Text" && name_ != "Image")) {
            walker_.seek(start);
            return std::nullopt;
        }
        bool read = false;
        if (name_ == "Text") {
            model::TextFrame& frame = kind.emplace<model::TextFrame>();
            frame.columns = 1;
            read = record(
                8, detail::text_frame_schema, [](std::size_t) { return std::optional<bool>(); },
                [&](std::size_t k, const Value& v) { return detail::read_text_frame_field(k, v, frame); },
                [](std::string_view, Value) {});
        } else {
            model::ImageFrame& frame = kind.emplace<model::ImageFrame>();
            read = record(
                8, detail::image_frame_schema,
                [&](std::size_t k) -> std::optional<bool> {
                    if (k != 2) return std::nullopt;
                    return numbers(9, 2, [&](std::size_t n, const Value& v) {
                        return detail::put(json::read_f64(v), n == 0 ? frame.offset.x : frame.offset.y);
                    });
                },
                [&](std::size_t k, const Value& v) { return detail::read_image_frame_field(k, v, frame); },
                [](std::string_view, Value) {});
        }
        return read && walker_.take('}');
    }

    // An object of `schema` inside `depth` containers. `direct(i)` reads the value of key i itself when it
    // can; every other value is parsed and handed to `field`, or to `unknown` when the key is not the
    // schema's.
    template <typename Direct, typename Field, typename Unknown>
    bool record(std::size_t depth, const detail::Schema& schema, Direct&& direct, Field&& field,
                Unknown&& unknown) {
        std::uint32_t seen = 0;
        const bool read = walker_.fields(depth, schema, seen, [&](std::size_t i, std::string_view key) {
            if (const std::optional<bool> took = direct(i)) return *took;
            auto value = walker_.value(depth);
            if (!value) return false;
            if (i < schema.keys.size()) return field(i, *value).has_value();
            unknown(key, std::move(*value));
            return true;
        });
        return read && (seen & schema.required) == schema.required;
    }

    // The array of records starting here, inside `depth - 1` containers: each element is read by
    // `direct`, or when that refuses its shape, parsed and read by `parsed`. Elements are gathered in
    // `gathered`, kept for the next list, and moved into `out` at exactly their number.
    template <typename T, typename Direct, typename Parsed>
    bool list(std::size_t depth, std::vector<T>& gathered, std::vector<T>& out, Direct&& direct,
              Parsed&& parsed) {
        std::vector<T> elements = std::move(gathered);
        elements.clear();
        const bool read =
            walker_.array([&] { return read_element(depth, elements.emplace_back(), direct, parsed); });
        out.assign(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
        gathered = std::move(elements);
        return read;
    }
    // As above, straight into a chunked list, whose chunks never move once filled.
    template <typename T, typename Direct, typename Parsed>
    bool list(std::size_t depth, base::CowVector<T>& out, Direct&& direct, Parsed&& parsed) {
        out.clear();
        return walker_.array([&] { return read_element(depth, out.emplace_back(), direct, parsed); });
    }

    // One element by `direct`, or when that refuses its shape, parsed and read by `parsed`.
    template <typename T, typename Direct, typename Parsed>
    bool read_element(std::size_t depth, T& element, Direct& direct, Parsed& parsed) {
        const std::size_t start = walker_.pos();
        if (direct(element)) return true;
        walker_.seek(start);
        element = T{};
        auto value = walker_.value(depth);
        return value && parsed(*value, element).has_value();
    }

    // `count` numbers in an array, each read by `element(i, value)`; any other shape is refused.
    template <typename Element>
    bool numbers(std::size_t depth, std::size_t count, Element&& element) {
        std::size_t i = 0;
        return walker_.array([&] {
            if (i == count) return false;
            auto value = walker_.value(depth);
            return value && value->is_number() && element(i++, *value).has_value();
        }) && i == count;
    }

    // A string read in place, or none when the value is not a string.
    std::optional<bool> text(std::string& out) {
        if (!walker_.peek('"')) return std::nullopt;
        return walker_.string(out);
    }
    std::optional<bool> text(std::optional<std::string>& out) {
        if (!walker_.peek('"')) return std::nullopt;
        return walker_.string(out.emplace());
    }

    // {"Para": {...}}
    bool para_block(model::Block& block) {
        if (!walker_.take('{') || !walker_.peek('"') || !walker_.string(name_) || name_ != "Para" ||
            !walker_.take(':'))
            return false;
        // A block is made holding an empty paragraph: emplacing another would clear it twice over.
        auto* held = std::get_if<model::Para>(&block);
        model::Para& para = held ? *held : block.emplace<model::Para>();
        return record(
                   7, detail::para_schema,
                   [&](std::size_t i) -> std::optional<bool> {
                       if (i == 0) return text(para.style);
                       if (i == 2)
                           return list(
                               8, runs_, para.runs, [&](model::Run& r) { return run(r); },
                               [&](const Value& v, model::Run& r) {
                                   plain_text_ = false;
                                   return detail::read_run_into(v, r);
                               });
                       return std::nullopt;
                   },
                   [&](std::size_t i, const Value& v) { return detail::read_para_field(i, v, para); },
                   [&](std::string_view key, Value v) { para.extra.insert(key, std::move(v)); }) &&
               walker_.take('}');
    }

    bool run(model::Run& run) {
        return record(
            9, detail::run_schema,
            [&](std::size_t i) -> std::optional<bool> {
                if (i == 0) return text(run.text);
                if (i == 1) return text(run.style);
                if (i == 2) return char_props(*run.props);
                if (i == 3) plain_text_ = false;  // an inline object, read from its parsed value
                return std::nullopt;
            },
            [&](std::size_t i, const Value& v) { return detail::read_run_field(i, v, run); },
            [](std::string_view, Value) {});  // a run keeps no members it does not know
    }

    // A run's settings in object form; in any other the run is read from its parsed value.
    std::optional<bool> char_props(model::CharProps& props) {
        if (!walker_.peek('{')) return std::nullopt;
        return record(
            10, detail::char_props_schema, [](std::size_t) { return std::optional<bool>(); },
            [&](std::size_t i, const Value& v) { return detail::read_char_props_field(i, v, props); },
            [](std::string_view, Value) {});  // settings keep no members they do not know
    }

    Walker& walker_;
    bool plain_text_ = true;
    std::string name_;
    std::vector<model::Run> runs_;
    std::vector<model::Item> items_;
};

// The layout with its pages and stories read as they come; in `layout` they stand as empty lists.
struct Parts {
    Value root = Value::object();
    Value layout = Value::object();
    model::PageList pages;
    model::StoryList stories;
    ReadFacts facts;
};

bool walk_layout(Walker& walker, Parts& parts) {
    return walker.object(2, [&](std::string_view key) {
        if (key == "pages") {
            parts.layout.insert(key, Value::array());
            RecordReader reader(walker);
            return walker.array([&] {
                model::Page page;
                if (!reader.page(page)) return false;
                parts.pages.push_back(std::move(page));
                return true;
            });
        }
        if (key == "stories") {
            parts.layout.insert(key, Value::array());
            RecordReader reader(walker);
            const bool read = walker.array([&] {
                model::Story story;
                if (!reader.story(story)) return false;
                parts.stories.emplace_back(std::move(story));
                return true;
            });
            parts.facts.plain_text = reader.plain_text();
            return read;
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
    return detail::finish_content(std::move(*root), std::move(*document), chunks, parts.facts);
}

}  // namespace

std::expected<DocumentState, std::string> read_content_text(std::string_view text, const ChunkMap& chunks) {
    if (auto state = read_in_parts(text, chunks)) return std::move(*state);
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(parsed.error().to_string());
    return read_content(parsed->value, chunks);
}

}  // namespace doc_format
