#pragma once

#include <memory>
#include <string>
#include <vector>

#include "town/rules/bus/CatBusTypes.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class CatBusMissingCell;
class Label;

/// The cats that did not come back from the bus, in the order that they will come home, each at a level at which a
/// new cat would otherwise be adopted; and the way to give one up for good.
class CatBusMissingListWindow final : public UIWindow {
public:
    const std::vector<Handle<CatBusMissingCell>>& Cells() const { return _cells; }
    bool IsAbandoning() const { return _isAbandoning; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Rebuild();
    void DestroyCells();
    void RefreshCurrentLevel(int level);
    void OnAbandonClicked(const std::string& catInstanceId);
    Task<> OpenAbandonConfirmAsync(std::string catInstanceId);
    std::shared_ptr<CatSaveRecord> TryAbandon(const std::string& catInstanceId);
    static std::shared_ptr<MissingCatSaveRecord> FindMissing(const std::string& catInstanceId);

    Handle<Button> _closeButton;
    Handle<SceneObject> _listContent;
    Handle<CatBusMissingCell> _cellPrefab;
    Handle<SceneObject> _emptyRoot;
    Handle<Label> _currentLevelText;

    std::vector<Handle<CatBusMissingCell>> _cells;
    std::vector<MissingCatView> _views;
    bool _isAbandoning = false;
};

}  // namespace qm
