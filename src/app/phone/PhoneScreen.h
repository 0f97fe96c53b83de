#pragma once

#include <deque>
#include <optional>
#include <string>

#include "app/phone/PhoneCard.h"
#include "core/time/DateTime.h"
#include "engine/tasks/Routine.h"
#include "framework/core/MonoSingleton.h"
#include "platform/AdMediation.h"
#include "platform/Permissions.h"

namespace qm {

class Label;

/// Draws what a phone would put over the game on behalf of the desktop's ports: ads, the consent form, permission
/// prompts, the account chooser, the review card and notifications. It is in place before the first scene.
class PhoneScreen final : public MonoSingleton<PhoneScreen> {
public:
    /// Answers forms and prompts unseen; with none they are shown. Off screen they are accepted until told otherwise.
    static void SetAutomaticAnswer(std::optional<CardAnswer> answer);

    /// On a phone the game would get no touches meanwhile.
    static bool IsCardShowing();

private:
    struct Notice {
        std::string Title;
        std::string Text;
    };

    void Bind(Fields& fields) override;
    void OnAwake() override;
    void Update() override;

    Handle<PhoneCard> OpenCard(std::string_view name);
    Task<CardAnswer> AskAsync(std::string cardName);
    Task<bool> ShowAdAsync(AdKind kind);
    Task<bool> AskConsentAsync(std::optional<bool> earlierAnswer);
    Task<PermissionAnswer> AskPermissionAsync(std::string permission);
    void ShowBanner(bool isVisible);
    Routine ReturnFromShareSheet();
    static bool IsTownInView();
    Routine AskForReviewOnceTheTownSettles();
    void Announce(Notice notice);
    Routine ShowNotices();

    Handle<SceneObject> _cards;
    Handle<SceneObject> _banner;
    Handle<SceneObject> _notice;
    Handle<Label> _noticeTitle;
    Handle<Label> _noticeText;
    std::deque<Notice> _waitingNotices;
    DateTime _runStartLocal;
    Routine _noticeRoutine;
    Routine _reviewRoutine;
};

}  // namespace qm
