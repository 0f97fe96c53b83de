#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace qm {

class ShopCell;
enum class ShopCategory : int;
struct ShopProductData;

/// The cells that a shop window makes from the product table each time that it opens.
class ShopShelves {
public:
    /// `logTag`, a literal, names the window in warnings.
    explicit ShopShelves(std::string_view logTag) : _logTag(logTag) {}

    /// By sort order, and then as the table lists them.
    static std::vector<const ShopProductData*> ProductsOf(ShopCategory category);
    /// Warns when the table is empty.
    bool HasProducts() const;

    /// A product whose template is missing or has no `ShopCell` is left out, with a warning.
    bool TryAdd(const ShopProductData& product, ObjectRef parent);
    /// Gives the number of cells made.
    int AddAll(ShopCategory category, ObjectRef parent);
    Handle<ShopCell> Find(int shopIndex) const;

    void Refresh() const;
    /// Refreshes a cell, and hides it if it is sold out and would rather go.
    static void Refresh(ShopCell& cell);
    void ReleaseIcons() const;
    void Clear();

private:
    std::string_view _logTag;
    std::vector<Handle<ShopCell>> _cells;
};

}  // namespace qm
