/*
 * Scales a container's children up from nothing, one after another, and keeps the close button
 * dead until the sequence completes. Showing the window resets the closing state, and hiding it
 * stops the sequence. A close pops the window first and runs the stored callback afterwards.
 */
#include "ui/dialogs/GuideWindow.h"

#include "app/sound/SoundManager.h"
#include "engine/canvas/controls/Button.h"

namespace qm {

QM_COMPONENT(GuideWindow);

void GuideWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_closeButton", _closeButton);
    fields.Optional("_sequenceContainer", _sequenceContainer);
    fields.Value("_itemDuration", _itemDuration);
    fields.Value("_itemInterval", _itemInterval);
    fields.Value("_itemEase", _itemEase);
}

void GuideWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, &GuideWindow::CloseAsync);
}

void GuideWindow::OnShow() {
    _isClosing = false;
    _closedCallbackOnce = nullptr;
    const int count = _sequenceContainer ? _sequenceContainer->ChildCount() : 0;
    // Without items there is no sequence whose end could enable the button, so it is live at once.
    _closeButton->SetInteractable(count == 0);
    if (count == 0) return;

    _sequence = Tween::Sequence(this).SetUnscaled().OnComplete([this] { _closeButton->SetInteractable(true); });
    for (int i = 0; i < count; ++i) {
        const auto item = _sequenceContainer->Child(i);
        const Seconds start = _itemInterval * static_cast<float>(i);
        item->SetLocalScale(0);
        _sequence.Insert(start, Tween::Scale(item, 1, _itemDuration).SetEase(_itemEase));
        // A sound for every item would be a rattle.
        if (i % 2 == 0 && i <= 4) _sequence.InsertCallback(start, [] { PlaySfx("UI/sfx_ui_appear"); });
    }
}

void GuideWindow::OnHide() {
    _sequence.Kill();
    if (!_sequenceContainer) return;
    // A sequence killed midway leaves items partly scaled, so each is put back to full size.
    for (const auto& item : _sequenceContainer->Children()) item->SetLocalScale(1);
}

Task<> GuideWindow::CloseAsync() {
    if (std::exchange(_isClosing, true)) co_return;
    // Moved to a local before the wait, because a new show clears the field.
    const auto callback = std::exchange(_closedCallbackOnce, nullptr);
    co_await PopIfTop();
    if (callback) callback();
}

}  // namespace qm
