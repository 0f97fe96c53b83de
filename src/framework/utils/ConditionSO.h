#pragma once

#include <any>
#include <vector>

#include "core/Enum.h"
#include "engine/scene/Component.h"

namespace qm {

/// A condition that content can refer to. It is a component, so a template names its kind and sets its fields.
class ConditionSO : public Component {
public:
    /// Each kind of condition decides what the arguments mean.
    using Arguments = std::vector<std::any>;

    bool IsMet(const Arguments& arguments = {}) const { return IsMetInternal(arguments) != _invertedEvaluation; }

protected:
    void Bind(Fields& fields) override;
    virtual bool IsMetInternal(const Arguments& arguments) const = 0;

private:
    bool _invertedEvaluation = false;
};

QM_ENUM(CheckConditionType, And, Or);

class ConditionSOCollection final : public ConditionSO {
private:
    void Bind(Fields& fields) override;
    bool IsMetInternal(const Arguments& arguments) const override;

    std::vector<Handle<ConditionSO>> _conditions;
    CheckConditionType _checkConditionType = CheckConditionType::And;
};

}  // namespace qm
