/*
 * Shows a looping cat, a message or random tip, and an id on the loading curtain. The setters
 * write to the labels and also keep their values, so they work before or during a show. Showing
 * applies the kept values again, and hiding drops them.
 */
#include "ui/dialogs/LoadingWindow.h"

#include <array>

#include "core/Random.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/text/Label.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr std::array SpineIdleAnimations{"behavior@sit_0_loop", "behavior@sit_1_loop", "behavior@sit_2_loop",
                                         "behavior@sit_3_loop"};

}  // namespace

QM_COMPONENT(LoadingWindow);

void LoadingWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_spineGraphic", _spineGraphic);
    fields.Required("_mentText", _mentText);
    fields.Required("_uuidText", _uuidText);
}

void LoadingWindow::SetMessage(std::string message) {
    _pendingMessage = std::move(message);
    _mentText->SetText(_pendingMessage.empty() ? GetRandomTip() : _pendingMessage);
}

void LoadingWindow::SetUuid(std::string uuid) {
    _pendingUuid = std::move(uuid);
    _uuidText->SetText(_pendingUuid);
}

std::string LoadingWindow::GetRandomTip() {
    // Tip keys count from one: a draw of 0 reads UI/Loading/Tip/1.
    return LocalizeRequired("LoadingWindow", fmt::format("UI/Loading/Tip/{}", 1 + Random::Shared().Next(TipCount)));
}

void LoadingWindow::OnShow() {
    if (AnimationState* cat = _spineGraphic->State())
        cat->SetAnimation(0, Random::Shared().Pick(SpineIdleAnimations), true);
    // The argument is a copy, so the setter can move it back into the same field. An empty one
    // draws a new tip for this show.
    SetMessage(_pendingMessage);
    SetUuid(_pendingUuid);
}

void LoadingWindow::OnHide() {
    _pendingMessage.clear();
    _pendingUuid.clear();
}

}  // namespace qm
