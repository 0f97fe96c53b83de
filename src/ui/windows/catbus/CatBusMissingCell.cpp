/*
 * Draws one missing cat, either as a full line of the missing list or as a bare portrait. Both
 * public Bind overloads go through BindCommon for the id, the picture and the name, then switch
 * the optional parts on or off, so a cell can be bound again in either form. The abandon button
 * reports the id of the cat bound at the time of the tap.
 */
#include "ui/windows/catbus/CatBusMissingCell.h"

#include <utility>

#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "town/rules/bus/CatBusTypes.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(CatBusMissingCell);

void CatBusMissingCell::Bind(Fields& fields) {
    fields.Required("_catGraphicView", _catGraphicView);
    fields.Required("_nameText", _nameText);
    fields.Optional("_ordinalText", _ordinalText);
    fields.Optional("_recoveryLevelText", _recoveryLevelText);
    fields.Optional("_headHighlightRoot", _headHighlightRoot);
    fields.Optional("_abandonButton", _abandonButton);
}

void CatBusMissingCell::Bind(const MissingCatView& view, int capacity) {
    // A view without a record is drawn as a null cat, but its ordinal and level are still shown.
    BindCommon(view.Record ? view.Record->Cat.get() : nullptr);
    if (_ordinalText) {
        _ordinalText->SetText(Localize("UI/CatBus/MissingList/Ordinal", {{"N", view.Ordinal}, {"MAX", capacity}}));
        SetActive(_ordinalText, true);
    }
    if (_recoveryLevelText) {
        _recoveryLevelText->SetText(Localize("UI/CatBus/MissingList/RecoveryLevel", {{"LEVEL", view.RecoveryLevel}}));
        // A level of 0 or below stands for no level to show, so the text is hidden.
        SetActive(_recoveryLevelText, view.RecoveryLevel > 0);
    }
    SetActive(_headHighlightRoot, view.Ordinal == 1);
    SetAbandonVisible(true);
}

void CatBusMissingCell::Bind(const CatSaveRecord* cat, bool isHeadHighlighted) {
    BindCommon(cat);
    SetActive(_ordinalText, false);
    SetActive(_recoveryLevelText, false);
    SetActive(_headHighlightRoot, isHeadHighlighted);
    SetAbandonVisible(false);
}

void CatBusMissingCell::BindCommon(const CatSaveRecord* cat) {
    // Binding may happen many times, but the button must be subscribed once, or one tap would
    // raise the event repeatedly.
    if (_abandonButton && !std::exchange(_isListenerRegistered, true)) {
        _abandonButton->OnClick.Subscribe(this, [this] {
            if (!_catInstanceId.empty()) OnAbandonClicked.Raise(_catInstanceId);
        });
    }
    // A null cat clears the id, so a rebound cell cannot report its former cat and its button
    // stays silent.
    _catInstanceId = cat ? cat->CatInstanceId : std::string();
    CatBusUiUtil::ApplyCatGraphic(_catGraphicView, cat, CatBusCatAppearance::BusUniform);
    UserTextLabel::SetText(_nameText, CatBusUiUtil::ResolveCatName(cat));
}

void CatBusMissingCell::SetAbandonVisible(bool visible) {
    SetActive(_abandonButton, visible);
}

void CatBusMissingCell::OnDestroy() {
    if (_isListenerRegistered && _abandonButton) _abandonButton->OnClick.Unsubscribe(this);
}

}  // namespace qm
