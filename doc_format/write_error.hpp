#pragma once

#include <cstdint>
#include <string>

namespace doc_format {

// Why the content of a document could not be written. Writing refuses rather than produce a file that
// reading would refuse.
class WriteError {
  public:
    enum class Kind : std::uint8_t { InvalidText };

    static WriteError invalid_text() { return WriteError(Kind::InvalidText); }

    Kind kind() const { return kind_; }
    std::string to_string() const;
    friend bool operator==(const WriteError&, const WriteError&) = default;

  private:
    explicit WriteError(Kind kind) : kind_(kind) {}
    Kind kind_;
};

}  // namespace doc_format
