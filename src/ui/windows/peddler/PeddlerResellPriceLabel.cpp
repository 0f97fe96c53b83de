/*
 * Shows a peddler-coin price over an object and skips steps that would change nothing, so Show can
 * be called again on every refresh.
 */
#include "ui/windows/peddler/PeddlerResellPriceLabel.h"

#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "town/worldui/HudCover.h"

namespace qm {

QM_COMPONENT(PeddlerResellPriceLabel);

void PeddlerResellPriceLabel::Bind(Fields& fields) {
    fields.Optional("_priceText", _priceText);
    fields.Value("_worldOffset", _worldOffset);
}

void PeddlerResellPriceLabel::Show(Vec3 center, int price) {
    const Vec3 target = _home = center + _worldOffset;
    // The comparison is with the present position and not the last home, so a label that made way
    // returns. Moves below 0.00001 units are ignored.
    if (const Vec3 moved = target - Object().Position(); glm::dot(moved, moved) >= 1e-10f) Object().SetPosition(target);
    // The flag is needed for a first price of 0, which equals the initial value and would
    // otherwise leave the text unset.
    if (_priceText && (!_hasShownPrice || _shownPrice != price)) {
        _priceText->SetText(GameItemLogic::GetRichText({GameItemType::PeddlerCoin, price}));
        _shownPrice = price;
        _hasShownPrice = true;
    }
    if (!Object().IsActiveSelf()) Object().SetActive(true);
}

Rect PeddlerResellPriceLabel::ScreenBounds() const {
    const auto drawn = GetComponent<FadesUnderHud>();
    return drawn ? drawn->ScreenBounds() : Rect{};
}

void PeddlerResellPriceLabel::Hide() {
    if (Object().IsActiveSelf()) Object().SetActive(false);
}

}  // namespace qm
