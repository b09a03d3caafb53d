#pragma once

#include <cstdint>
#include <string>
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

}  // namespace gui
