/*
 * Holds the parts of the trip result window and the cells spawned for it. Showing the window fills
 * in nothing by itself, as OnShow is not overridden: the content comes from Setup alone, which may
 * be called again for another result.
 */
#pragma once

#include <vector>

#include "town/rules/bus/CatBusTypes.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class CatBusMissingCell;
class CatBusSeatCell;
class CatBusTripLogCell;
class GameItemCell;
class Label;
class ScrollView;

/// All that one claimed bus brought home: its flowers, every passenger with those who went missing, the cats that
/// the full missing queue lost, and the whole log of the trip.
class CatBusResultWindow final : public UIWindow {
public:
    void Setup(const ClaimResult& result);

    // These accessors give the live lists, not copies; a later Setup can empty and refill them, so
    // iterators into them must not be kept across it.
    const std::vector<Handle<CatBusSeatCell>>& SeatCells() const { return _seatCells; }
    const std::vector<Handle<GameItemCell>>& FlowerCells() const { return _flowerCells; }
    const std::vector<Handle<CatBusMissingCell>>& PushedOutCells() const { return _pushedOutCells; }
    const std::vector<Handle<CatBusTripLogCell>>& LogCells() const { return _logCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnDestroy() override;

    void RefreshTitle(int slotIndex);
    void BindFlowerCells(const ClaimResult& result);
    void BindSeats(const ClaimResult& result);
    void BindPushedOut(const ClaimResult& result);
    void BindTripLog(const ClaimResult& result);
    void DestroyCells();

    // Bind requires only this button and the title; the handles after them are optional and may be
    // empty.
    Handle<Button> _confirmButton;
    Handle<Label> _titleText;
    Handle<SceneObject> _logRoot;
    Handle<ScrollView> _logScrollRect;
    Handle<SceneObject> _logContent;
    Handle<CatBusTripLogCell> _logCellPrefab;
    Handle<SceneObject> _logEmptyRoot;
    Handle<GameItemCell> _flowerCellPrefab;
    Handle<SceneObject> _flowerCellRoot;
    Handle<SceneObject> _seatCellRoot;
    Handle<CatBusSeatCell> _seatCellPrefab;
    // Held as a plain object because it is only switched on or off; its wording is not set from
    // here.
    Handle<SceneObject> _allReturnedText;
    Handle<SceneObject> _pushedOutRoot;
    Handle<Label> _pushedOutText;
    Handle<SceneObject> _pushedOutListContent;
    Handle<CatBusMissingCell> _pushedOutCellPrefab;

    // The window destroys the cells in these lists itself, so a handle copied from them can
    // outlast its cell.
    std::vector<Handle<GameItemCell>> _flowerCells;
    std::vector<Handle<CatBusSeatCell>> _seatCells;
    std::vector<Handle<CatBusMissingCell>> _pushedOutCells;
    std::vector<Handle<CatBusTripLogCell>> _logCells;
};

}  // namespace qm
