#include "texts/models_catalogue.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

template <std::size_t L>
consteval ModelsCatalogue make_record() {
    return ModelsCatalogue{
#define FOLVANE_MESSAGE(field, ...) detail::pick<L>(__VA_ARGS__),
#include "texts/messages/models.def"
#undef FOLVANE_MESSAGE
    };
}

}  // namespace

constinit const ModelsCatalogue models_catalogues[language_count] = {
    make_record<0>(), make_record<1>(), make_record<2>(), make_record<3>(),
    make_record<4>(), make_record<5>(), make_record<6>(),
};

}  // namespace texts
