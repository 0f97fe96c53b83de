#pragma once

#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/scene/Component.h"

namespace qm {

class Label;

/// Reports taps on the links in the label on its object.
class TmpLinkClickHandler final : public Component, public IClickHandler {
public:
    Event<const std::string&> OnLinkClicked;

    /// The markup of an underlined link. Characters that would break it are removed, which is logged as an error.
    static std::string WrapAsLink(std::string_view linkId, std::string_view displayText);

    Handle<Label> Text() const;
    /// Makes the label catch touches, and tells whether it did before.
    bool EnableRaycast();
    void SetRaycastTarget(bool isTarget);

    void OnPointerClick(PointerEvent& event) override;
};

}  // namespace qm
