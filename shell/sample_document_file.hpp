#pragma once

#include <cstddef>
#include <span>

namespace shell {

// The bytes of the built-in sample document file (two pages, fourteen stories, one JPEG picture) that
// the program carries for its self-test.
std::span<const std::byte> sample_document_file();

}  // namespace shell
