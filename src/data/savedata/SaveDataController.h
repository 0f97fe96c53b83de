#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/Preferences.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

class Json;

/// What the last load could not read of the stored text; the rest was kept.
enum class SaveLoadLoss { None, SomeDomains, Everything };

/// Owns the live save. It loads it when it is made, writes it to the preferences at the end of each frame in which it
/// changed, and takes that to the disk on request and whenever the game may be about to be killed.
class SaveDataController final : public MonoSingleton<SaveDataController> {
public:
    static constexpr std::string_view SaveKey = "Quiltmoor_SaveData";
    /// Where a text that could not be read is kept for support; later ones get "_2" and "_3", the last of them the
    /// latest.
    static constexpr std::string_view UnreadableSaveKey = "Quiltmoor_SaveData_Unreadable";
    /// The text as it was last read, when loading had to fill in or repair anything: one generation back.
    static constexpr std::string_view PreviousSaveKey = "Quiltmoor_SaveData_Previous";
    /// Set while the progress plays the first level again after a load that could not read it.
    static constexpr std::string_view ProgressStartedOverKey = "Quiltmoor_SaveData_ProgressStartedOver";

    /// The controller if a save is loaded. Unlike Instance it makes none, and still answers while the game shuts down.
    static SaveDataController* Find();
    /// The live save's notifier; null before it is loaded.
    static SaveDataNotifier* Notifier();
    /// Told of a save that could not be read.
    static void SetReportNonFatalExceptionCallback(std::function<void(const std::exception&)> callback);

    static std::string LoadRawJsonFromDisk();
    /// The save as preferences.db holds it, what a start after a kill now would find: not what waits in the store for
    /// a flush. Null before the first flush.
    static Json ReadFlushedSave();
    /// For a restore, which calls ResetForRestart next. An empty text is ignored.
    static void OverwriteRawJsonOnDisk(std::string json);
    /// Keeps a text that could not be read whole under UnreadableSaveKey, for support.
    static void KeepUnreadableRawJson(const std::string& json);

    /// Raised with false when the written save fails to reach the disk, as on a full disk, and with true once it does
    /// again. Meanwhile the controller tries again every few seconds.
    Event<bool> OnCanSaveChanged;
    /// Raised when the stored save was loaded again, as after a restore from the cloud.
    Event<> OnReloaded;
    static constexpr float RetrySeconds = 5;

    PlayerSaveData& PlayerData() { return *_playerData; }
    SaveDataNotifier& GetNotifier() { return *_notifier; }
    /// A domain that could not be read starts fresh and the others keep the player's progress; a text that is no JSON
    /// at all gives a new game. Either way the text is kept, and the player must choose before the cloud's copy is
    /// replaced.
    SaveLoadLoss LoadLoss() const { return _loadLoss; }
    /// Whether the last load had to start that domain afresh, as it could not be read or was missing.
    bool HasLostOnLoad(SaveDomain domain) const {
        return std::ranges::find(_lostDomains, domain) != _lostDomains.end();
    }
    /// Whether the progress started over at the first level, as a load could not read it, and has not passed that level
    /// since: the town around it is not a new one, whichever start of the game asks.
    bool HasProgressStartedOver() const;
    /// The stamp of the save as it was loaded, before this run wrote it again.
    const std::string& LoadedSavedAt() const { return _loadedSavedAt; }
    /// False while the last attempt to take the save to the disk failed.
    bool CanSave() const { return _canSave; }
    /// Why that attempt failed; `None` while the save can be written.
    FlushFailure WhyCannotSave() const { return _whyCannotSave; }

    /// Writes and flushes at once.
    void SaveNow();
    /// Takes what is written, and what this frame is about to write, to the disk.
    void RequestDurableSave();
    /// Takes what is written to the disk.
    void Flush();
    void FlushDurable();

    /// Starts a new game, wiping the stored save and the cloud bookkeeping.
    void ResetData();
    /// Loads the stored text again. Changes not written yet are dropped.
    void ResetForRestart();

    /// The engine calls these at the end of each frame, and once everything else has shut down.
    void SaveAtEndOfFrame();
    void SaveBeforeLeaving();

private:
    void OnAwake() override;
    void OnDestroySingleton() override { SaveBeforeLeaving(); }

    bool HasUnwrittenChanges() const { return _playerData->Revision() != _writtenRevision; }
    void Load();
    void Rebind(std::unique_ptr<PlayerSaveData> save);
    void SaveModel();

    std::unique_ptr<PlayerSaveData> _playerData;
    std::shared_ptr<SaveDataNotifier> _notifier;
    /// The last few replaced documents and their notifiers. A flow that began before a restore may still hold one.
    std::vector<std::shared_ptr<void>> _retired;
    std::uint64_t _writtenRevision = 0;
    bool _isFlushPending = false;
    bool _isDurableSavePending = false;
    SaveLoadLoss _loadLoss = SaveLoadLoss::None;
    std::vector<SaveDomain> _lostDomains;
    std::string _loadedSavedAt;
    bool _canSave = true;
    FlushFailure _whyCannotSave = FlushFailure::None;
    double _nextRetryAt = 0;
};

}  // namespace qm
