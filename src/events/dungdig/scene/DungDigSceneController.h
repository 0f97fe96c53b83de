#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/Event.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "engine/tween/Easing.h"
#include "events/dungdig/scene/DungDigBoard.h"

namespace qm {

class Camera;

/// The dig's stage in the world: the board of the stage being dug, and the slide to the next one. It sits on a root
/// object of the scene "LiveOpsEvent1", and the event's window drives it.
class DungDigSceneController final : public Component {
public:
    /// A covered cell of the current board was tapped.
    Event<int> OnCellClicked;

    /// Shows a stage at once.
    void Setup(const DungDigStageLayout* layout, std::span<const int> alreadyDugCellIndices,
               std::span<const int> alreadyRevealedSerials);
    /// Slides the next stage's board in from the right while the current one leaves to the left.
    Task<> PlayStageTransitionAsync(std::optional<DungDigStageLayout> nextLayout, std::vector<int> nextDugCellIndices,
                                    std::vector<int> nextRevealedSerials, CancellationToken token);
    Task<> PlayDigAsync(int cellIndex, CancellationToken token);
    Task<> PlayClearAllAsync(CancellationToken token);
    std::optional<DungDigPoopFlyCue> RemovePoopForFly(int placementSerial);
    void RevealPoop(int /*placementSerial*/) {}
    void SetTokenAmountText(std::string_view text);
    void SetTokenAmountFoldedImmediate(bool collapsed);
    void PlayTokenAmountInsufficientFeedback();
    void Cleanup();

    int CurrentStage() const;
    const DungDigStageLayout* CurrentLayout() const;
    Handle<Camera> AnchorCamera() const;
    Handle<DungDigBoard> CurrentBoard() const { return _currentBoard; }
    Handle<DungDigBoard> PendingBoard() const { return _pendingBoard; }

private:
    void Bind(Fields& fields) override;

    SceneObject& BoardsRoot();
    void PlaceBoardsRoot();
    Handle<DungDigBoard> SpawnBoard();
    void DestroyBoard(Handle<DungDigBoard>& board);

    TemplateRef _boardPrefab;
    Handle<SceneObject> _boardsRoot;
    float _transitionSlideDistance = 20;
    Handle<Camera> _anchorCamera;
    Vec2 _boardViewportAnchor{0.5f, 0.25f};
    float _transitionSeconds = 0.6f;
    Easing _transitionEase = Easing::InOutQuad;

    Handle<DungDigBoard> _currentBoard;
    Handle<DungDigBoard> _pendingBoard;
    /// A board that slides in shows the count from the start.
    std::string _tokenAmountText;
};

}  // namespace qm
