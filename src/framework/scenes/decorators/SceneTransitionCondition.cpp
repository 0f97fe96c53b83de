#include <string>

#include "engine/scene/Fields.h"
#include "framework/scenes/SceneLoadRequest.h"
#include "framework/utils/ConditionSO.h"

namespace qm {
namespace {

/// Met by a request from one scene to another. "*" is any scene; left empty, it is none, as in a plain load.
class SceneTransitionCondition final : public ConditionSO {
private:
    void Bind(Fields& fields) override {
        ConditionSO::Bind(fields);
        fields.Value("_from", _from);
        fields.Value("_to", _to);
    }

    bool IsMetInternal(const Arguments& arguments) const override {
        const auto* request =
            arguments.empty() ? nullptr : std::any_cast<SceneTransitionDefinition>(&arguments.front());
        return request && Matches(_from, request->SourceSceneName) && Matches(_to, request->DestinationSceneName);
    }

    static bool Matches(const std::string& pattern, const std::string& sceneName) {
        return pattern == "*" ? !sceneName.empty() : pattern == sceneName;
    }

    std::string _from;
    std::string _to;
};

}  // namespace

QM_COMPONENT(SceneTransitionCondition);

}  // namespace qm
