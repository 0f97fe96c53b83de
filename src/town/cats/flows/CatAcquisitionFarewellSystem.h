#pragma once

#include <memory>
#include <string>

#include "core/Math.h"
#include "core/ScopeGuard.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"

namespace qm {

class AbandonCatWindow;
class CatBehaviorController;
class CatLifecycleSystem;
class NamingCatWindow;
class TownCameraController;
class TownPointerInputRouter;
class TownRuntimeSet;
class TownTilemapSystem;
class WelcomCatWindow;

/// Stages a cat's arrival at the town's gate and its departure through it, one cat at a time.
class CatAcquisitionFarewellSystem final : public Component, public ICatAcquisitionFlow {
public:
    static constexpr int AbandonTravelGemRewardAmount = 1;

    Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord catSaveData, JoinStep onJoined = {}) override;
    Task<bool> BeginRescueArrivalSequenceAsync(std::string catInstanceId) override;
    /// An arrival with naming that neither adds the record to the save nor removes it.
    Task<bool> BeginOwnedCatArrivalSequenceAsync(std::shared_ptr<CatSaveRecord> catSaveData);
    bool IsAcquisitionSequenceActive() const override { return _isArrivalRunning; }
    bool IsActionRunning() const override { return _isArrivalRunning || _farewell.IsRunning() || IsGateHeld(); }
    ScopeGuard HoldGate() override;
    /// Looks at the spot where the next cat will appear.
    void PrepareArrivalStartCameraFocus();

    /// Asks the player whether that cat should go on a journey.
    bool TryOpenAbandonWindowByCatInstanceId(const std::string& catInstanceId);

    Vec3 GetEntryWorldPosition() const { return CellCenter({0, 0, 0}); }
    Vec3 GetEntryInsideNavWorldPosition() const { return CellCenter(_entryInsideNavOffset); }
    Vec3 GetOutsideWaitWorldPosition() const { return OutsidePosition(_outsideWaitDistanceCells); }
    Vec3 GetOutsideSpawnWorldPosition() const { return OutsidePosition(_outsideSpawnDistanceCells); }

private:
    using Cat = Handle<CatBehaviorController>;

    bool IsGateHeld() const { return _gateHolds > 0; }
    using Record = std::shared_ptr<CatSaveRecord>;
    enum class Fade { None, In, Out };
    enum class Greeting { Naming, Reunion };

    /// One straight stretch of a scripted walk.
    struct Walk {
        Vec3 Destination;
        float Speed;
        Fade Fading = Fade::None;
        float ArrivalDistance = 0.01f;
        /// Without one, twice the time that it should take.
        float TimeoutSeconds = 0;
        /// Beyond the gate the cat is in front of the town's front fence, which is drawn over everything inside.
        bool IsOutside = false;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Vec3 CellCenter(Vec3Int offsetFromGate) const;
    Vec3 OutsidePosition(int cells) const;
    Task<> MoveWithTween(Cat cat, Walk walk);
    float AlphaAfter(Fade fading, float seconds) const;
    static void TakeOutOfTownLife(CatBehaviorController& cat, Vec3 position);
    void ReturnToTownLife(const Cat& cat) const;
    static Record TryGetOwnedCatSaveData(const std::string& catInstanceId);
    /// These last for as long as their results are kept.
    static ScopeGuard HideMainWindow();
    ScopeGuard LockTownPointer() const;

    // CatAcquisitionFarewellSystem.Arrival.cpp
    Task<bool> RunArrivalSequenceAsync(Record record, Cat cat, Greeting greeting);
    void BeginArrival(const Cat& cat);
    /// Gives back the camera, the pointer and the main window.
    void EndArrival();
    Task<> GreetAsync(Record record, Cat cat, Greeting greeting);
    Routine AwaitName(Handle<NamingCatWindow> window, Record record, Cat cat);
    Routine AwaitWelcome(Handle<WelcomCatWindow> window);

    // CatAcquisitionFarewellSystem.Farewell.cpp
    Routine OpenAbandonWindowAsync(Record record, Cat cat);
    void HandleAbandonClicked(const AbandonCatWindow& window, const Cat& cat, const std::string& catInstanceId);
    Routine BeginFarewellAsync(Cat cat, std::string catInstanceId);

    Handle<CatLifecycleSystem> _catLifecycleSystem;
    Handle<TownTilemapSystem> _townTilemapSystem;
    Handle<TownCameraController> _townCameraController;
    Handle<TownPointerInputRouter> _townPointerInputRouter;
    Handle<TownRuntimeSet> _townRuntimeSet;
    Vec3Int _entryTile{0, 0, 0};
    Vec3Int _entryInsideNavOffset{0, -1, 0};
    /// Only its signs count.
    Vec3Int _outsideDirectionCellOffset{0, -1, 0};
    int _outsideSpawnDistanceCells = 2;
    int _outsideWaitDistanceCells = 1;
    float _outsideMoveSpeed = 1.2f;
    float _insideMoveSpeed = 1.2f;
    float _fadeInDurationSeconds = 0.35f;
    float _fadeOutDurationSeconds = 0.35f;
    float _insideArrivalDistance = 0.25f;
    float _insideMoveTimeoutSeconds = 8;
    /// Above that of the front fence.
    int _outsideSortingOrder = 5000;
    bool _enableDebugLog = true;

    bool _isArrivalRunning = false;
    int _gateHolds = 0;
    Cat _arrivingCat;
    ScopeGuard _arrivalPointerLock;
    ScopeGuard _arrivalHiddenMainWindow;
    Routine _abandonQuestion;
    Routine _farewell;
    Handle<SceneObject> _adoptCameraPreviewAnchor;
};

}  // namespace qm
