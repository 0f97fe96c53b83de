#include "ui/widgets/indicators/MoreAboveMark.h"

#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(MoreAboveMark);

namespace {

/// Less than this of a line above the view is leading, not a line.
constexpr float HiddenAboveLeast = 12;

}  // namespace

void MoreAboveMark::Bind(Fields& fields) {
    fields.Required("_scroll", _scroll);
    fields.Required("_mark", _mark);
}

bool MoreAboveMark::IsShowing() const {
    if (!_scroll || !_scroll->Content()) return false;
    const UIRect& viewport = _scroll->Viewport();
    const float above = _scroll->Content()->BoundsIn(viewport.Object()).Max.y - viewport.LocalRect().Max.y;
    return above > HiddenAboveLeast;
}

void MoreAboveMark::Update() {
    SetActive(_mark, IsShowing());
}

}  // namespace qm
