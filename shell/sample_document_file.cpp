#include "shell/sample_document_file.hpp"

extern "C" const unsigned char folvane_sample_document_begin[];
extern "C" const unsigned char folvane_sample_document_end[];

namespace shell {

std::span<const std::byte> sample_document_file() {
    return {reinterpret_cast<const std::byte*>(folvane_sample_document_begin),
            static_cast<std::size_t>(folvane_sample_document_end - folvane_sample_document_begin)};
}

}  // namespace shell
