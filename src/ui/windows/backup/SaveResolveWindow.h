#pragma once

#include <string>
#include <string_view>

#include "backend/save/SaveRecords.h"
#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;

/// The card of one copy of the save.
class SaveResolveCell final : public Component {
public:
    Event<> OnSelected;

    /// A save's stamp in the device's time; `unknown` when it cannot be read.
    static std::string FormatSavedAt(std::string_view savedAtIso, std::string_view unknown = "-");

    void Setup(int level, int catCount, std::string_view savedAtIso);
    void SetInteractable(bool interactable);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Label> _savedAtText;
    Handle<Label> _levelText;
    Handle<Label> _catCountText;
    Handle<Button> _selectButton;
};

/// Shows the cloud's save beside this device's. Each showing raises one of the events, closes, and forgets the
/// subscribers.
class SaveResolveWindow final : public UIWindow {
public:
    Event<> OnServerSelected;
    Event<> OnLocalSelected;
    Event<> OnCancelled;

    void SetServerMeta(SaveMetaDto serverMeta);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDisable() override;

    void RefreshCells();
    void SetCellsInteractable(bool interactable);
    void SelectAndClose(const Event<>& choice);

    Handle<SaveResolveCell> _serverCell;
    Handle<SaveResolveCell> _localCell;
    Handle<Button> _cancelButton;

    SaveMetaDto _serverMeta;
    bool _isSelected = false;
};

}  // namespace qm
