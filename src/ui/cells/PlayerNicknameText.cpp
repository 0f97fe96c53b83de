/*
 * Writes the current save's nickname into a label on enable, and again whenever the notifier
 * reports a change, until disabling drops the watch.
 */
#include "ui/cells/PlayerNicknameText.h"

#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"

namespace qm {

QM_COMPONENT(PlayerNicknameText);

void PlayerNicknameText::Bind(Fields& fields) {
    fields.Required("_nicknameText", _nicknameText);
}

void PlayerNicknameText::OnEnable() {
    // Markup goes off before the first text is set, so a nickname that holds tags shows them as
    // typed.
    _nicknameText->SetRichText(false);
    Refresh();
    if (SaveDataNotifier* notifier = SaveDataController::Notifier()) {
        _nicknameWatch = notifier->Watch(&PlayerSaveData::Nickname, [this] { Refresh(); });
    }
}

void PlayerNicknameText::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    _nicknameText->SetText(save ? save->Nickname() : "");
}

}  // namespace qm
