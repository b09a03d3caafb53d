#include "shell/ml/wanted_models.hpp"

#include <algorithm>

#include "models/model_catalogue.hpp"
#include "shell/ml/models_state.hpp"

namespace shell::ml {
namespace {

const models::Model* find_model(const std::vector<models::Model>& list, std::string_view id) {
    auto found = std::ranges::find(list, id, &models::Model::id);
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

std::vector<const models::Model*> wanted_models(gui::App& app) {
    std::vector<const models::Model*> answer;
    const ModelsState* state = find_models_state(app);
    if (state == nullptr) return answer;
    const auto& catalogue = models::model_catalogue().model;
    for (std::string_view id : state->wanted) {
        const models::Model* model = find_model(catalogue, id);
        if (model == nullptr) continue;
        answer.push_back(model);
        if (!model->needs) continue;
        const models::Model* needed = find_model(catalogue, *model->needs);
        if (needed != nullptr && std::ranges::find(answer, needed) == answer.end()) answer.push_back(needed);
    }
    return answer;
}

}  // namespace shell::ml
