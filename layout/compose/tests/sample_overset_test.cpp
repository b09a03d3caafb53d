#include <gtest/gtest.h>

#include "layout/compose/document_composition.hpp"
#include "layout/compose/frame_queries.hpp"
#include "layout/compose/tests/document_fixtures.hpp"
#include "layout/samples/sample_document.hpp"

namespace layout::compose {
namespace {

// Every built-in template shows all of its text: no story runs past its last frame.
TEST(SampleComposition, NoTemplateIsOverset) {
    for (std::size_t i = 0; i < samples::kSampleCount; ++i) {
        SCOPED_TRACE(samples::sample_ids[i]);
        const model::Document document = samples::build_sample_document(i).layout;
        const auto composed = compose_document(testing::clean_context(), document, CompositionJob{});
        EXPECT_EQ(overset_stories(composed), std::vector<model::Id>{});
    }
}

}  // namespace
}  // namespace layout::compose
