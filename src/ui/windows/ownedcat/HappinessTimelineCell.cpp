/*
 * Fills one row of the happiness timeline from an event text and a signed change, leaving out the
 * icon or the number where the template has none.
 */
#include "ui/windows/ownedcat/HappinessTimelineCell.h"

#include <fmt/format.h>

#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(HappinessTimelineCell);

void HappinessTimelineCell::Bind(Fields& fields) {
    fields.Optional("_eventText", _eventText);
    fields.Optional("_deltaText", _deltaText);
    fields.Optional("_directionIcon", _directionIcon);
    fields.Value("_gainSprite", _gainSprite);
    fields.Value("_lossSprite", _lossSprite);
}

void HappinessTimelineCell::Setup(std::string eventText, int delta) {
    // The text may carry a cat's name, which the player typed.
    UserTextLabel::SetText(_eventText, std::move(eventText));
    if (_directionIcon) {
        // A change of 0 takes the gain sprite, since only negative values count as a loss.
        const SpriteRef& sprite = delta < 0 ? _lossSprite : _gainSprite;
        ShowSprite(_directionIcon, sprite);
    }
    // Only the plus sign has to be added by hand: 3 gives "+3", -2 gives "-2" and 0 gives "0".
    if (_deltaText) _deltaText->SetText(delta > 0 ? fmt::format("+{}", delta) : fmt::format("{}", delta));
}

}  // namespace qm
