#pragma once

#include <vector>

#include "core/Event.h"
#include "data/savedata/SaveDomain.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class CatBusMissingCell;
class Label;
struct CatSaveRecord;

/// Warns, with their portraits, of the missing cats whom a departure could push out of the full queue for good.
class CatBusDepartWarnWindow final : public UIWindow {
public:
    /// After it has closed on confirm.
    Event<> OnConfirmed;

    void Setup(const RecordList<CatSaveRecord>& targets, int maxPushOutCount);

    const std::vector<Handle<CatBusMissingCell>>& TargetCells() const { return _targetCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    void DestroyCells();
    Task<> CloseAndConfirmAsync();

    Handle<Label> _bodyText;
    Handle<SceneObject> _targetListContent;
    Handle<CatBusMissingCell> _targetCellPrefab;
    Handle<Button> _confirmButton;
    Handle<Button> _cancelButton;

    std::vector<Handle<CatBusMissingCell>> _targetCells;
    bool _isClosing = false;
};

}  // namespace qm
