#pragma once

#include <string_view>

struct UCollator;

namespace gui_kit {

// The order files are listed in, as people read them: letters by the Unicode alphabet whatever their
// case or accents ("apple" before "Banana", "Ärger" before "Banana", "арбуз" before "Банан"), and a
// run of digits by its number ("Folder 2" before "Folder 10"). Names equal by that rule ("A" and "a",
// "07" and "7") keep byte order, so no two names tie. One order serves a whole sort.
class NameOrder {
  public:
    NameOrder();
    ~NameOrder();
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;

    // Whether a file named `a` is listed before one named `b`.
    bool operator()(std::string_view a, std::string_view b) const;

  private:
    UCollator* collator_ = nullptr;  // none when the collation data cannot be opened: byte order
};

}  // namespace gui_kit
