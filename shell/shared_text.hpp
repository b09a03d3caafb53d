#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace shell {

// An immutable text shared by reference count: copying it never copies the characters.
class SharedText {
  public:
    SharedText() = default;
    SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(std::string_view text) : SharedText(std::string(text)) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& str() const {
        static const std::string empty;
        return text_ ? *text_ : empty;
    }
    std::string_view view() const { return str(); }
    operator std::string_view() const { return view(); }
    bool empty() const { return view().empty(); }
    // Whether two copies share one text.
    bool shares_with(const SharedText& other) const { return text_ == other.text_; }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.view() == b.view(); }

  private:
    std::shared_ptr<const std::string> text_;
};

}  // namespace shell
