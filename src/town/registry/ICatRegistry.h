#pragma once

#include <vector>

#include "town/registry/TownCat.h"

namespace qm {

class CatBehaviorController;

/// The cats that are in the town. Each registers itself while it is enabled.
class ICatRegistry {
public:
    virtual void RegisterCat(TownCat& cat) = 0;
    virtual void UnregisterCat(TownCat& cat) = 0;

    /// Those that are active and enabled, in the order of their arrival.
    virtual std::vector<Handle<TownCat>> ActiveCats() const = 0;
    /// The nearest of them that is closer than `maxDistance`.
    virtual Handle<TownCat> FindNearestCat(Vec3 worldPosition, float maxDistance) const = 0;
    virtual Handle<TownCat> FindCat(CatTargetHandle handle) const = 0;

    // The same three, for those who need the whole cat.

    template <class Cat = CatBehaviorController>
    std::vector<Handle<Cat>> GetRegisteredCats() const {
        std::vector<Handle<Cat>> cats;
        for (const Handle<TownCat>& cat : ActiveCats()) {
            if (auto whole = cat.As<Cat>()) cats.push_back(std::move(whole));
        }
        return cats;
    }
    template <class Cat = CatBehaviorController>
    Handle<Cat> TryGetNearestCat(Vec3 worldPosition, float maxDistance) const {
        return FindNearestCat(worldPosition, maxDistance).As<Cat>();
    }
    template <class Cat = CatBehaviorController>
    Handle<Cat> TryGetCatController(CatTargetHandle handle) const {
        return FindCat(handle).As<Cat>();
    }

protected:
    ~ICatRegistry() = default;
};

}  // namespace qm
