#pragma once

#include <memory>

#include "core/Event.h"
#include "engine/tween/Tween.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class UICatSpine;
struct CatSaveRecord;

/// Asks whether to stop looking for a missing cat, and then says goodbye to it. Its opener does the giving up.
class CatBusAbandonResultWindow final : public UIWindow {
public:
    /// Once for each `Setup`.
    Event<> OnAbandonRequested;

    void Setup(std::shared_ptr<CatSaveRecord> target);
    /// With no cat given, it speaks of the one asked about.
    void ShowResultPhrase(const CatSaveRecord* removedCat);

private:
    enum class Phase { Question, Requested, Result };

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void SetPhase(Phase phase);

    Handle<Label> _titleText;
    Handle<UICatSpine> _catGraphicView;
    Handle<Label> _phraseText;
    Handle<Button> _abandonButton;
    Handle<Button> _cancelButton;
    Handle<Button> _confirmButton;
    float _catConfirmAnchoredY = 40;
    float _catRaiseDuration = 0.5f;
    float _phraseFadeDuration = 0.3f;

    std::shared_ptr<CatSaveRecord> _target;
    /// Where the template puts the cat, leaving room for the phrase.
    Vec2 _catResultAnchoredPosition{0};
    Tween _resultSequence;
};

}  // namespace qm
