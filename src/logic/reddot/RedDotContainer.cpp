/*
 * Ties a badge on the screen to a node of the red dot tree. Enabling or Initialize leads to
 * Follow, which subscribes to the node and shows its count, and later changes arrive through
 * RefreshRedDot. Disabling unsubscribes, so the node keeps no callback to a disabled badge.
 */
#include "logic/reddot/RedDotContainer.h"

#include "engine/scene/Fields.h"
#include "logic/reddot/RedDotController.h"

namespace qm {

QM_COMPONENT(RedDotContainer);

void RedDotContainer::Bind(Fields& fields) {
    fields.Value("_path", _path);
    fields.Value("_initializeManually", _initializeManually);
}

void RedDotContainer::OnEnable() {
    // Once started by hand, a manual container resumes by itself whenever it is enabled again.
    if (!_initializeManually || _isInitializedAtLeastOnce) Initialize();
}

void RedDotContainer::OnDisable() {
    StopFollowing();
    _isInitialized = false;
}

std::string RedDotContainer::Path() const {
    const auto formatter = GetComponent<IRedDotPathFormatter>();
    return formatter ? formatter->GetPath(_path) : _path;
}

void RedDotContainer::Initialize() {
    if (_isInitialized) return;
    _isInitialized = _isInitializedAtLeastOnce = true;
    Follow();
}

void RedDotContainer::ChangePath(std::string_view newPath) {
    _path = newPath;
    RefreshPath();
}

void RedDotContainer::RefreshPath() {
    if (_isInitialized) Follow();
}

void RedDotContainer::Follow() {
    // Leaves the old node first; otherwise a changed path would keep the badge listening to both.
    StopFollowing();
    if (const auto controller = _path.empty() ? nullptr : RedDotController::Instance()) {
        _node = controller->RegisterCallback(Path(), this, &RedDotContainer::RefreshRedDot);
    }
    // Shows the present count without waiting for a change, and 0 if there is no node.
    Show(_node ? _node->DotCount() : 0);
}

void RedDotContainer::StopFollowing() {
    if (_node) _node->OnChange.Unsubscribe(this);
    _node = nullptr;
}

void RedDotContainer::RefreshRedDot(const RedDotNode& node) {
    Show(node.DotCount());
}

void RedDotContainer::Show(int dotCount) {
    _redDotCount = dotCount;
    for (const auto& presentation : Object().GetComponents<IRedDotPresentation>()) presentation->Refresh(dotCount);
}

}  // namespace qm
