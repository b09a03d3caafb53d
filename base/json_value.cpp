#include "base/json_value.hpp"

#include <algorithm>
#include <new>
#include <utility>

#include "base/fatal.hpp"
#include "base/json_builder.hpp"

namespace base::json {
namespace detail {
namespace {

// Objects from this size on get a lookup index.
constexpr std::uint32_t index_threshold = 16;
constexpr std::size_t max_elements = 0xffffffffu;

char* allocate_text(std::string_view text) {
    char* p = static_cast<char*>(::operator new(text.size()));
    std::memcpy(p, text.data(), text.size());
    return p;
}

void store_length48(unsigned char* at, std::size_t n) {
    if (n >> 48) fatal("json text longer than 2^48 bytes");
    std::uint64_t v = n;
    std::memcpy(at, &v, 6);
}

ArrayBlock* allocate_array(std::size_t capacity) {
    if (capacity > max_elements) fatal("json array larger than 2^32 elements");
    auto* block = static_cast<ArrayBlock*>(::operator new(sizeof(ArrayBlock) + capacity * sizeof(Value)));
    block->size = 0;
    block->capacity = static_cast<std::uint32_t>(capacity);
    return block;
}

std::size_t index_slots(std::size_t capacity) {
    if (capacity < index_threshold) return 0;
    std::size_t slots = 64;
    while (slots < capacity * 2) slots *= 2;
    return slots;
}

std::uint32_t* index_of(ObjectBlock* block) noexcept {
    return reinterpret_cast<std::uint32_t*>(block->members() + block->capacity);
}

ObjectBlock* allocate_object(std::size_t capacity) {
    if (capacity > max_elements) fatal("json object larger than 2^32 members");
    std::size_t slots = index_slots(capacity);
    auto* block = static_cast<ObjectBlock*>(
        ::operator new(sizeof(ObjectBlock) + capacity * sizeof(Member) + slots * sizeof(std::uint32_t)));
    block->size = 0;
    block->capacity = static_cast<std::uint32_t>(capacity);
    if (slots) std::memset(index_of(block), 0, slots * sizeof(std::uint32_t));
    return block;
}

void index_insert(ObjectBlock* block, std::uint32_t position) noexcept {
    std::uint32_t* index = index_of(block);
    std::size_t mask = index_slots(block->capacity) - 1;
    std::uint64_t slot = hash_key(block->members()[position].key()) & mask;
    while (index[slot] != 0) slot = (slot + 1) & mask;
    index[slot] = position + 1;
}

void build_index(ObjectBlock* block) {
    std::size_t slots = index_slots(block->capacity);
    if (slots == 0) return;
    std::memset(index_of(block), 0, slots * sizeof(std::uint32_t));
    for (std::uint32_t i = 0; i < block->size; ++i) index_insert(block, i);
}

Member* find_member(ObjectBlock* block, std::string_view key) noexcept {
    Member* members = block->members();
    if (std::size_t slots = index_slots(block->capacity)) {
        std::uint32_t* index = index_of(block);
        std::uint64_t slot = hash_key(key) & (slots - 1);
        while (index[slot] != 0) {
            if (members[index[slot] - 1].key() == key) return &members[index[slot] - 1];
            slot = (slot + 1) & (slots - 1);
        }
        return nullptr;
    }
    for (std::uint32_t i = 0; i < block->size; ++i) {
        if (members[i].key() == key) return &members[i];
    }
    return nullptr;
}

}  // namespace

std::uint64_t hash_key(std::string_view key) noexcept {
    std::uint64_t h = 0xcbf29ce484222325ull ^ key.size();
    for (unsigned char c : key) h = (h ^ c) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

Key::Key(std::string_view text) {
    bool fits = text.size() < 8 || (text.size() == 8 && text[7] != '\xff');
    if (fits && std::memchr(text.data(), 0, text.size()) == nullptr) {
        std::memcpy(&raw_, text.data(), text.size());
        return;
    }
    auto* block = static_cast<std::uint64_t*>(::operator new(sizeof(std::uint64_t) + text.size()));
    *block = text.size();
    std::memcpy(block + 1, text.data(), text.size());
    auto bits = reinterpret_cast<std::uintptr_t>(block);
    if (bits & heap_mark) fatal("json key stored above the 56-bit address space");
    raw_ = bits | heap_mark;
}

Key& Key::operator=(const Key& other) {
    if (this != &other) *this = Key(other);
    return *this;
}

Key& Key::operator=(Key&& other) noexcept {
    if (this != &other) {
        if (on_heap()) release();
        raw_ = other.raw_;
        other.raw_ = 0;
    }
    return *this;
}

void Key::release() noexcept {
    ::operator delete(reinterpret_cast<void*>(raw_ & pointer_bits));
    raw_ = 0;
}

Value Builder::array_from(Value* items, std::size_t count) {
    Value v;
    ArrayBlock* block = allocate_array(count);
    if (count)
        std::memcpy(static_cast<void*>(block->items()), static_cast<const void*>(items),
                    count * sizeof(Value));
    for (std::size_t i = 0; i < count; ++i) items[i].set_tag(Value::tag_null);
    block->size = static_cast<std::uint32_t>(count);
    v.set_payload(block);
    v.set_tag(Value::tag_array);
    return v;
}

Value Builder::object_from(Member* members, std::size_t count) {
    Value v;
    ObjectBlock* block = allocate_object(count);
    if (count)
        std::memcpy(static_cast<void*>(block->members()), static_cast<const void*>(members),
                    count * sizeof(Member));
    for (std::size_t i = 0; i < count; ++i) forget(members[i]);
    block->size = static_cast<std::uint32_t>(count);
    v.set_payload(block);
    v.set_tag(Value::tag_object);
    build_index(block);
    return v;
}

}  // namespace detail

using detail::ArrayBlock;
using detail::ObjectBlock;

Value::Value(std::string_view text) {
    if (text.size() <= short_capacity) {
        std::memcpy(raw_, text.data(), text.size());
        raw_[14] = static_cast<unsigned char>(text.size());
        set_tag(tag_short_string);
        return;
    }
    set_payload(detail::allocate_text(text));
    detail::store_length48(raw_ + 8, text.size());
    set_tag(tag_long_string);
}

Value Value::array(std::size_t reserve) {
    Value v;
    v.set_payload(detail::allocate_array(reserve));
    v.set_tag(tag_array);
    return v;
}

Value Value::object(std::size_t reserve) {
    Value v;
    v.set_payload(detail::allocate_object(reserve));
    v.set_tag(tag_object);
    return v;
}

Value::Value(const Value& other) {
    switch (other.tag()) {
        case tag_long_string:
            new (this) Value(other.as_string());
            return;
        case tag_array: {
            const ArrayBlock* from = other.array_block();
            ArrayBlock* block = detail::allocate_array(from->size);
            set_payload(block);
            set_tag(tag_array);
            for (std::uint32_t i = 0; i < from->size; ++i) {
                new (&block->items()[i]) Value(const_cast<ArrayBlock*>(from)->items()[i]);
                block->size = i + 1;
            }
            return;
        }
        case tag_object: {
            const ObjectBlock* from = other.object_block();
            ObjectBlock* block = detail::allocate_object(from->size);
            set_payload(block);
            set_tag(tag_object);
            for (std::uint32_t i = 0; i < from->size; ++i) {
                new (&block->members()[i]) Member(const_cast<ObjectBlock*>(from)->members()[i]);
                block->size = i + 1;
            }
            detail::build_index(block);
            return;
        }
        default:
            std::memcpy(raw_, other.raw_, 16);
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) *this = Value(other);
    return *this;
}

void Value::release() noexcept {
    switch (tag()) {
        case tag_long_string:
            ::operator delete(payload<char*>());
            break;
        case tag_array: {
            ArrayBlock* block = array_block();
            for (std::uint32_t i = 0; i < block->size; ++i) block->items()[i].~Value();
            ::operator delete(block);
            break;
        }
        case tag_object: {
            ObjectBlock* block = object_block();
            for (std::uint32_t i = 0; i < block->size; ++i) block->members()[i].~Member();
            ::operator delete(block);
            break;
        }
        default:
            break;
    }
    set_tag(tag_null);
}

void Value::push_back(Value value) {
    require(tag_array, "json value used as an array is not one");
    ArrayBlock* block = array_block();
    if (block->size == block->capacity) {
        ArrayBlock* grown =
            detail::allocate_array(std::max<std::size_t>(4, std::size_t{block->capacity} * 2));
        std::memcpy(static_cast<void*>(grown->items()), static_cast<const void*>(block->items()),
                    block->size * sizeof(Value));
        grown->size = block->size;
        ::operator delete(block);
        block = grown;
        set_payload(block);
    }
    new (&block->items()[block->size]) Value(std::move(value));
    ++block->size;
}

Value* Value::find(std::string_view key) {
    require(tag_object, "json value used as an object is not one");
    Member* m = detail::find_member(object_block(), key);
    return m ? &m->value : nullptr;
}

const Value* Value::find(std::string_view key) const {
    return const_cast<Value*>(this)->find(key);
}

Value& Value::insert(std::string_view key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    ObjectBlock* block = object_block();
    if (block->size == block->capacity) {
        ObjectBlock* grown =
            detail::allocate_object(std::max<std::size_t>(4, std::size_t{block->capacity} * 2));
        std::memcpy(static_cast<void*>(grown->members()), static_cast<const void*>(block->members()),
                    block->size * sizeof(Member));
        grown->size = block->size;
        ::operator delete(block);
        block = grown;
        set_payload(block);
        detail::build_index(block);
    }
    std::uint32_t position = block->size;
    new (&block->members()[position]) Member(key, std::move(value));
    ++block->size;
    if (detail::index_slots(block->capacity)) detail::index_insert(block, position);
    return block->members()[position].value;
}

std::optional<Value> Value::remove(std::string_view key) {
    require(tag_object, "json value used as an object is not one");
    ObjectBlock* block = object_block();
    Member* m = detail::find_member(block, key);
    if (!m) return std::nullopt;
    std::optional<Value> taken(std::move(m->value));
    m->~Member();
    Member* last = &block->members()[block->size - 1];
    if (m != last) {
        std::memcpy(static_cast<void*>(m), static_cast<const void*>(last), sizeof(Member));
    }
    --block->size;
    detail::build_index(block);
    return taken;
}

std::size_t Value::size() const {
    if (tag() == tag_array) return array_block()->size;
    require(tag_object, "json value sized is neither an array nor an object");
    return object_block()->size;
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::null:
            return true;
        case Kind::boolean:
            return a.as_bool() == b.as_bool();
        case Kind::u64:
            return a.as_u64() == b.as_u64();
        case Kind::i64:
            return a.as_i64() == b.as_i64();
        case Kind::f64:
            return a.as_f64() == b.as_f64();
        case Kind::string:
            return a.as_string() == b.as_string();
        case Kind::array:
            return std::ranges::equal(a.items(), b.items());
        case Kind::object: {
            if (a.size() != b.size()) return false;
            for (const Member& m : a.members()) {
                const Value* other = b.find(m.key());
                if (!other || !(*other == m.value)) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace base::json
