/*
 * Holds two small views for the cat bus. The pass button polls the pass on unscaled time, and each
 * Refresh also chooses how long to wait for the next one. The uniform view dresses a spine through
 * CatBusUiUtil and remembers success, so that later enables do nothing.
 */
#include "ui/cats/CatBusViews.h"

#include "core/time/TimeSpan.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {

QM_COMPONENT(CatBusPackageButtonView);
QM_COMPONENT(CatBusUniformCatView);

void CatBusPackageButtonView::Bind(Fields& fields) {
    fields.Optional("_inactiveStateRoot", _inactiveStateRoot);
    fields.Optional("_activeStateRoot", _activeStateRoot);
    fields.Optional("_remainingText", _remainingText);
}

void CatBusPackageButtonView::OnEnable() {
    _refreshElapsedSec = 0;
    Refresh();
}

void CatBusPackageButtonView::Update() {
    _refreshElapsedSec += Time::UnscaledDelta();
    if (_refreshElapsedSec < _refreshIntervalSec) return;
    _refreshElapsedSec = 0;
    Refresh();
}

void CatBusPackageButtonView::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    const CatBusLogic& bus = GameLogic::CatBus();
    // No save counts as no pass, and the early return below then keeps the null save from being
    // dereferenced.
    const bool isActive = save && bus.IsPackageActive(*save, now);
    SetActive(_inactiveStateRoot, !isActive);
    SetActive(_activeStateRoot, isActive);
    // Set before the early return, so that a pass which has run out also drops back from the
    // one-second pace.
    _refreshIntervalSec = CoarseRefreshIntervalSec;
    if (!isActive || !_remainingText) return;
    const std::int64_t remaining = bus.GetPackageRemainingSeconds(*save, now);
    _remainingText->SetText(TimeFormatUtil::FormatRemainingTimeClockUnderHour(TimeSpan::FromSeconds(remaining)));
    // The comparison is strict: with 3600 seconds left the next refresh is a minute away, with
    // 3599 it is a second away.
    if (remaining < ClockThresholdSeconds) _refreshIntervalSec = ClockRefreshIntervalSec;
}

void CatBusUniformCatView::Bind(Fields& fields) {
    fields.Value("_catId", _catId);
    fields.Value("_behaviorAnimation", _behaviorAnimation);
    fields.Optional("_catSpine", _catSpine);
}

void CatBusUniformCatView::Apply() {
    if (_isApplied) return;
    if (!_catSpine) _catSpine = GetComponent<UICatSpine>();
    if (!_catSpine || _catId < 1) return;
    // A temporary record with only the kind filled in. That is enough, because the BusUniform look
    // takes its costumes from a fixed list and not from the record.
    CatSaveRecord uniformed;
    uniformed.CatId = _catId;
    _isApplied =
        CatBusUiUtil::ApplyCatGraphic(_catSpine, &uniformed, CatBusCatAppearance::BusUniform, _behaviorAnimation);
}

}  // namespace qm
