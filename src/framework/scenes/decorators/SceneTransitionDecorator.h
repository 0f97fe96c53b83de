#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

class ConditionSO;

/// A small adjustment made once to a new decorator, if its condition is met or it has none.
class SceneTransitionDecoratorConfig : public Component {
public:
    bool IsConditionMet() const;
    virtual void Apply() = 0;

protected:
    void Bind(Fields& fields) override;

private:
    Handle<ConditionSO> _condition;
};

/// Something shown over the screen while scenes change. The loader waits on `IsShown`, both ways.
class SceneTransitionDecorator : public Component {
public:
    bool IsShown() const { return _isShown; }

    /// One that need not be waited for counts as shown from the start.
    void Initialize() { _isShown = !_needToWaitUntilShown; }
    void ApplyConfigs();
    virtual void Show() { _isShown = true; }
    virtual void Hide() { _isShown = false; }

protected:
    void Bind(Fields& fields) override;
    void SetShown(bool isShown) { _isShown = isShown; }

private:
    std::vector<Handle<SceneTransitionDecoratorConfig>> _configs;
    bool _needToWaitUntilShown = false;
    bool _isShown = false;
};

/// Base of the overlays.
class SceneTransitionDecorator_UI : public SceneTransitionDecorator {};

/// Shows nothing. As a main decorator it takes the place of a configured overlay.
class SceneTransitionDecorator_Empty final : public SceneTransitionDecorator_UI {};

/// A decorator with work to do, such as a download, between the unload and the load.
class SceneTransitionDecorator_ProgressBased : public SceneTransitionDecorator {
public:
    virtual bool NeedProgress(const std::set<std::string>& keysToLoad) = 0;
    virtual Task<bool> NeedProgressAsync(std::set<std::string> keysToLoad, CancellationToken token);
    virtual Task<> ProgressRoutine() = 0;
};

}  // namespace qm
