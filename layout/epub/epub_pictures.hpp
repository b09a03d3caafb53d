#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::epub {

struct BookPicture {
    std::string file;
    std::vector<std::uint8_t> bytes;
    std::string media_type;
};

// Whether the book stores the picture, in a format every reading system shows.
bool book_shows_picture(const layout::model::Document& document, layout::model::Id id);

// The file the book stores a picture under, added to its pictures; none for a picture it cannot show.
std::optional<std::string> add_book_picture(const layout::model::Document& document,
                                            std::vector<BookPicture>& pictures, layout::model::Id id);

// The pictures of an item anchored in the text as images in the line, members in the order they are
// drawn, without those an exported page leaves out. Their file names would be read out as their text, so
// they have none.
void anchored_pictures_html(const layout::model::Document& document, const layout::model::Item& item,
                            std::vector<BookPicture>& pictures, std::string& out);

}  // namespace layout::epub
