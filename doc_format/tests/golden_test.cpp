#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "doc_format/document_json.hpp"
#include "layout/model/default_document.hpp"

namespace doc_format {
namespace {

const std::string golden_path =
    std::string(FOLVANE_SOURCE_DIR) + "/doc_format/tests/data/default_document.json";

// The reviewed JSON of a new document. Set FOLVANE_UPDATE_GOLDEN=1 to write it afresh, then review the
// difference before keeping it.
TEST(Golden, DefaultDocumentJson) {
    std::string written;
    ASSERT_TRUE(write_document_json(layout::model::default_styles(layout::model::Setup{}), written));
    if (std::getenv("FOLVANE_UPDATE_GOLDEN")) {
        std::ofstream(golden_path, std::ios::binary) << written;
        GTEST_SKIP() << "golden file written";
    }
    std::ifstream in(golden_path, std::ios::binary);
    ASSERT_TRUE(in) << golden_path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(written, golden.str());
}

}  // namespace
}  // namespace doc_format
