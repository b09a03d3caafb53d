#include "texts/ai_connect_texts.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

template <std::size_t L>
consteval AiConnectTexts make_record() {
    return AiConnectTexts{
#define FOLVANE_MESSAGE(field, ...) detail::pick<L>(__VA_ARGS__),
#include "texts/messages/ai_connect.def"
#undef FOLVANE_MESSAGE
    };
}

}  // namespace

constinit const AiConnectTexts ai_connect_texts[language_count] = {
    make_record<0>(), make_record<1>(), make_record<2>(), make_record<3>(),
    make_record<4>(), make_record<5>(), make_record<6>(),
};

const AiConnectTexts& AiConnectTexts::current() {
    return texts_of<AiConnectTexts>(current_language());
}

}  // namespace texts
