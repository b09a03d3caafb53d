#include "doc_format/write_error.hpp"

namespace doc_format {

std::string WriteError::to_string() const {
    switch (kind_) {
        case Kind::InvalidText:
            return "a text of the document is not valid UTF-8";
    }
    return "the document could not be written";
}

}  // namespace doc_format
