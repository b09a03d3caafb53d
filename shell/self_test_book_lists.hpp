#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The suffixes of the counter styles a book's style sheet names: name -> what follows a number, without
// the space a reader puts after it.
std::map<std::string, std::string> book_counter_suffixes(std::string_view css);

// The suffix each numbered item of the content shows, in order: its list's counter style's, or the
// point a reader writes where the list names none.
std::vector<std::string> book_number_suffixes(std::string_view html,
                                              const std::map<std::string, std::string>& counters);

// How the check names items numbered with a suffix other than the point.
std::string number_suffix_kind(std::string_view suffix);

}  // namespace shell
