#pragma once

#include <cstdint>
#include <string>

namespace brand {

class LogoError {
  public:
    enum class Kind : std::uint8_t { Unreadable, TooLarge, Empty };
    explicit LogoError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    std::string to_string() const;
    friend bool operator==(const LogoError&, const LogoError&) = default;

  private:
    Kind kind_;
};

}  // namespace brand
