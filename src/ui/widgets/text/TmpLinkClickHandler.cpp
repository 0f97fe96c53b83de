/*
 * Builds link markup for a label, and turns a click on the label back into the id of the link
 * under the pointer. The label must be a raycast target to catch that click.
 */
#include "ui/widgets/text/TmpLinkClickHandler.h"

#include "core/Log.h"
#include "engine/text/Label.h"

namespace qm {

QM_COMPONENT(TmpLinkClickHandler);

namespace {

std::string Without(std::string_view forbidden, std::string_view value, std::string_view parameter) {
    std::string stripped(value);
    if (std::erase_if(stripped, [forbidden](char character) { return forbidden.find(character) != forbidden.npos; })) {
        Log::Error("[TmpLinkClickHandler] Removed characters that break the text markup from {}: {}", parameter, value);
    }
    return stripped;
}

}  // namespace

std::string TmpLinkClickHandler::WrapAsLink(std::string_view linkId, std::string_view displayText) {
    // The id stands between quotes, so it loses those as well; the displayed text may keep them.
    // An id of a<b>c becomes abc.
    const std::string id = Without("<>\"", linkId, "linkId");
    return "<link=\"" + id + "\"><u>" + Without("<>", displayText, "displayText") + "</u></link>";
}

Handle<Label> TmpLinkClickHandler::Text() const {
    return GetComponent<Label>();
}

bool TmpLinkClickHandler::EnableRaycast() {
    // Read before the change, so the caller can later pass the old value to SetRaycastTarget.
    const bool wasTarget = Text() && Text()->IsRaycastTarget();
    SetRaycastTarget(true);
    return wasTarget;
}

void TmpLinkClickHandler::SetRaycastTarget(bool isTarget) {
    if (const auto label = Text()) label->SetRaycastTarget(isTarget);
}

void TmpLinkClickHandler::OnPointerClick(PointerEvent& event) {
    const std::string linkId = Text() ? Text()->LinkAt(event.Position) : "";
    // A click that gives no id, as when the label is missing, raises nothing.
    if (!linkId.empty()) OnLinkClicked.Raise(linkId);
}

}  // namespace qm
