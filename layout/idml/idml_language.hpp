#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace layout::idml {

// The BCP 47 tag of an IDML language ("$ID/English: UK" gives "en-GB", "$ID/de_DE_2006" "de-DE");
// none for "[No Language]" and names it does not know.
std::optional<std::string> idml_language_tag(std::string_view applied);

}  // namespace layout::idml
