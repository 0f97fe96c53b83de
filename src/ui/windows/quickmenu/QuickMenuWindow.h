#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/image/Sprite.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/quickmenu/QuickMenuCatalog.h"

namespace qm {

class Button;
class QuickMenuCell;

/// A grid of shortcuts to the town's facilities. Pressing one closes the menu, sends the camera to the facility and
/// opens it.
class QuickMenuWindow final : public UIWindow {
public:
    const std::vector<Handle<QuickMenuCell>>& Cells() const { return _spawnedCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    void RebuildCells();
    void DestroyCells();
    SpriteRef LoadIcon(const std::string& path);
    void HandleCellClicked(Handle<QuickMenuCell> cell);
    Task<> OpenEntryAsync(int entryIndex);

    Handle<Button> _dimCloseButton;
    Handle<Button> _closeButton;
    Handle<SceneObject> _contentRoot;
    Handle<QuickMenuCell> _cellTemplate;
    Handle<SceneObject> _unlockGuideRoot;

    std::vector<Handle<QuickMenuCell>> _spawnedCells;
    std::vector<QuickMenuEntry> _entries;
    /// A failed load is kept as no sprite.
    std::map<std::string, SpriteRef, std::less<>> _spriteCache;
    bool _isOpeningEntry = false;
};

}  // namespace qm
