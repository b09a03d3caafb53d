#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace docimport::test {

// The bytes of a file under docimport/tests/fixtures/.
inline std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(FOLVANE_SOURCE_DIR) + "/docimport/tests/fixtures/" + name, std::ios::binary);
    if (!in) return "<missing fixture " + name + ">";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace docimport::test
