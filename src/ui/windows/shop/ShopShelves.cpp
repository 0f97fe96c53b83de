/*
 * Builds and keeps the cells for a shop window. AddAll selects and sorts a category's rows and
 * hands each to TryAdd, which makes an object from the row's template and sets up its cell. Find,
 * Refresh and ReleaseIcons then work on the cells kept in _cells, until Clear destroys them.
 */
#include "ui/windows/shop/ShopShelves.h"

#include <algorithm>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/windows/shop/ShopCell.h"

namespace qm {

std::vector<const ShopProductData*> ShopShelves::ProductsOf(ShopCategory category) {
    std::vector<const ShopProductData*> products;
    for (const auto& [index, product] : GameDataContainer::ShopProductsByIndex()) {
        if (product.Category == category) products.push_back(&product);
    }
    // Stable, so equal sort orders keep the table's sequence: rows A, B and C with orders 2, 1 and
    // 2 come out as B, A, C.
    std::ranges::stable_sort(products, {}, &ShopProductData::SortOrder);
    return products;
}

bool ShopShelves::HasProducts() const {
    if (!GameDataContainer::ShopProductsByIndex().empty()) return true;
    Log::Warning("[{}] Shop product data is empty.", _logTag);
    return false;
}

bool ShopShelves::TryAdd(const ShopProductData& product, ObjectRef parent) {
    if (product.PrefabPath.empty()) {
        Log::Warning("[{}] PrefabPath is empty for product {}", _logTag, product.Index);
        return false;
    }
    const auto object = UITemplateInstantiator::Instantiate(Template::Load(product.PrefabPath), parent);
    if (!object) {
        Log::Warning("[{}] Failed to load prefab at path: {}", _logTag, product.PrefabPath);
        return false;
    }
    const auto cell = object->GetComponent<ShopCell>();
    if (!cell) {
        Log::Warning("[{}] Prefab at {} does not have ShopCell component", _logTag, product.PrefabPath);
        // The instance already hangs under the parent and would stay on the shelf without a cell
        // to drive it.
        object->DestroyNow();
        return false;
    }
    object->SetName(fmt::format("Product{}", product.Index));
    cell->Setup(product);
    // Judged after Setup, since the answer needs the product's row. A hidden cell is still kept
    // and can be found.
    SetActive(cell, !cell->ShouldHideWhenSoldOut());
    _cells.push_back(cell);
    return true;
}

int ShopShelves::AddAll(ShopCategory category, ObjectRef parent) {
    int count = 0;
    // TryAdd's bool adds 1 for a cell made and 0 for a product left out.
    for (const ShopProductData* product : ProductsOf(category)) count += TryAdd(*product, parent);
    return count;
}

Handle<ShopCell> ShopShelves::Find(int shopIndex) const {
    const auto cell = std::ranges::find(_cells, shopIndex, [](const auto& each) { return each->ProductIndex(); });
    return cell == _cells.end() ? nullptr : *cell;
}

void ShopShelves::Refresh() const {
    for (const auto& cell : _cells) Refresh(*cell);
}

// Only ever hides. A cell hidden here is not shown again by a later refresh, even if its product
// is restocked.
void ShopShelves::Refresh(ShopCell& cell) {
    cell.Refresh();
    if (cell.ShouldHideWhenSoldOut()) SetActive(cell, false);
}

void ShopShelves::ReleaseIcons() const {
    for (const auto& cell : _cells) cell->ReleaseIcon();
}

void ShopShelves::Clear() {
    // The list is emptied before the first cell is destroyed, so nothing that runs meanwhile can
    // reach a dying cell through it.
    for (const auto& cell : std::exchange(_cells, {})) cell->Object().DestroyNow();
}

}  // namespace qm
