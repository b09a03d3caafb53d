#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "layout/model/text_props.hpp"

namespace layout::epub {

// The counter style, and the class, of a numbered list whose suffix is not the point a reader writes:
// "n-" and the style's CSS name and the suffix's bytes in hex ("n-lower-alpha-29" for "a)"), or
// "…-none" for no suffix; empty for the point.
std::string epub_suffix_counter(const model::Numbered& numbered);

// The suffix as a counter style's string writes it, with the space a reader puts after the number.
std::string epub_counter_suffix(std::string_view suffix);

// One list paragraph as the book writes it: an item of a list nested by its level.
struct ListItem {
    unsigned level = 0;  // 0 to 8
    model::ListKind kind;
    std::uint32_t number = 0;  // what a numbered item shows
    std::string paragraph_class;
    std::string marks;  // the paragraph's direction and language attributes, each with its space
};

// The lists a story's list paragraphs are open in, each with its last item open, so that a deeper item
// goes inside the item before it. The classes the lists use go into `rules` (class: declarations).
class EpubLists {
  public:
    explicit EpubLists(std::map<std::string, std::string>& rules) : rules_(rules) {}

    // Starts the item's element: closes the lists deeper than it and a list of its level of another kind,
    // and opens lists down to its level. The item's content follows; the next item or `close` ends it.
    void start_item(std::string& out, const ListItem& item);
    // Ends every open item and list.
    void close(std::string& out);

  private:
    struct Open {
        unsigned level = 0;
        std::string tag;         // "ul" or "ol"
        std::string key;         // the opening tag without its start
        std::uint32_t next = 1;  // the number the next item shows when it has no value of its own
    };
    void open_list(std::string& out, unsigned level, std::string tag, std::string key, std::string start);
    void close_last(std::string& out);

    std::map<std::string, std::string>& rules_;
    std::vector<Open> open_;
};

}  // namespace layout::epub
