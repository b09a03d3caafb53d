#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

// Names an element among its siblings; a path of them names it in the window.
class ElementId {
  public:
    ElementId(std::string name) : name_(std::move(name)) {}
    ElementId(const char* name) : name_(name) {}
    ElementId(std::int64_t number) : name_(std::to_string(number)) {}
    ElementId(int number) : name_(std::to_string(number)) {}
    ElementId(std::size_t number) : name_(std::to_string(number)) {}

    const std::string& name() const { return name_; }
    friend bool operator==(const ElementId&, const ElementId&) = default;

  private:
    std::string name_;
};

// The ids from the window's root down to an element, written "a/b/c".
using GlobalElementId = std::string;

// Element state is found by a 64-bit hash of the id path (FNV-1a over its text), built one id at a
// time as the tree is walked: hashing "a/b" and then "/c" gives the hash of "a/b/c".
using ElementIdHash = std::uint64_t;

constexpr ElementIdHash extend_id_hash(ElementIdHash hash, std::string_view text) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

constexpr ElementIdHash element_id_hash(std::string_view path) {
    return extend_id_hash(0xcbf29ce484222325ull, path);
}

// The hash of `parent` + "/" + `name` (or of `name` alone under the empty path).
constexpr ElementIdHash child_id_hash(ElementIdHash parent, bool parent_nonempty, std::string_view name) {
    return extend_id_hash(parent_nonempty ? extend_id_hash(parent, "/") : parent, name);
}

}  // namespace gui
