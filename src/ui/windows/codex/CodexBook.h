#pragma once

#include "core/ScopeGuard.h"
#include "core/async/Cancellation.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class PlayerSaveData;
class ScrollView;
class UIRect;

/// What the three codex books share. A book is rebuilt from the tables, the save and the new marks on every show;
/// on hide it marks everything it listed as read, saving the marks once, and destroys its cells.
class CodexBook : public UIWindow {
protected:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

    /// The summary and every cell.
    virtual void Rebuild() = 0;
    virtual void DestroyCells() = 0;
    /// Clears every listed entry's mark without saving, and tells whether there was any.
    virtual bool ClearListedMarks() = 0;
    virtual Handle<ScrollView> ScrollRect() const = 0;
    /// The first cell in display order whose new mark is on.
    virtual Handle<UIRect> FirstNewCell() const = 0;
    virtual void HandleCloseClicked();

    void ClearActiveRedDots();
    /// The loaded save, ready to be read; none before it has loaded.
    static PlayerSaveData* LoadedSave();
    /// After a tap has cleared one mark.
    static void SaveMarks();

    /// A tap's preview. A second tap while one opens is dropped: `if (MayOpenPreview()) OpenPreview(Open...());`
    bool MayOpenPreview() const { return !_isOpeningPreview; }
    template <class T>
    void OpenPreview(Task<T> open) {
        _isOpeningPreview = true;
        AwaitPreviewAsync(Handle(this), std::move(open)).Forget();
    }

private:
    void StopScroll();
    template <class T>
    static Task<> AwaitPreviewAsync(Handle<CodexBook> self, Task<T> open) {
        const ScopeGuard done([self] {
            if (self) self->_isOpeningPreview = false;
        });
        co_await std::move(open);
    }

    Handle<Button> _closeButton;
    /// The scroll outlives the cells, which a hide destroys, so a hide stops it as well.
    CancellationSource _scroll;
    bool _isOpeningPreview = false;
};

}  // namespace qm
