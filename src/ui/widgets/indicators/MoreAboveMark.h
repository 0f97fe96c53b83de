#pragma once

#include "engine/canvas/UIComponent.h"

namespace qm {

class ScrollView;

/// Shows over the top edge of a list that opens at its newest line that older lines lie above what is in view, so
/// that the lines in view are not read as the whole of it; it hides once the list is scrolled to its top. The mark is
/// another object, since this one keeps watching while it is hidden.
class MoreAboveMark final : public UIComponent {
public:
    bool IsShowing() const;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { Update(); }
    void Update() override;

    Handle<ScrollView> _scroll;
    Handle<SceneObject> _mark;
};

}  // namespace qm
