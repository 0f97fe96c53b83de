#pragma once

#include "core/Event.h"
#include "ui/bottombar/MainBottomBarButton.h"

namespace qm {

class TutorialArrowIndicator;

/// Opens the shop. It wears the peddler's cart once he has come to town.
class ShopBottomButton final : public MainBottomBarButton {
public:
    FeatureType Feature() const override { return FeatureType::Shop; }
    void Refresh() override;

private:
    void OnUnlockedClicked() override;
    void Bind(Fields& fields) override;

    Handle<SceneObject> _defaultIconObject;
    Handle<SceneObject> _peddlerIconObject;
};

/// Opens the player's cats, and tells how many there are of how many the town can house.
class OwnedCatBottomButton final : public MainBottomBarButton {
public:
    FeatureType Feature() const override { return FeatureType::OwnedCat; }
    void Refresh() override;

private:
    struct Census {
        int Count = 0;
        int Capacity = 0;

        bool operator==(const Census&) const = default;
    };

    static Census TakeCensus();

    void OnUnlockedClicked() override;
    std::string GetUnlockedStatusText() const override;
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override { _capacityWatch = {}; }

    Handle<TutorialArrowIndicator> _equipCostumeTutorialArrowIndicator;
    Census _census;
    Subscription _capacityWatch;
};

/// Opens the toys.
class CatPlayActionBottomButton final : public MainBottomBarButton {
public:
    FeatureType Feature() const override { return FeatureType::CatPlay; }

private:
    void OnUnlockedClicked() override;
};

/// Opens the friends. They come with the town hall, which it names while it is locked.
class FriendBottomButton final : public MainBottomBarButton {
public:
    FeatureType Feature() const override { return FeatureType::Friend; }

private:
    void OnUnlockedClicked() override;
    std::string GetUnlockGuideText() const override;
};

}  // namespace qm
