#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/types/GameItem.h"
#include "support/EngineTest.h"

namespace qm {

/// An engine with the shipped tables loaded. Each kind of content adds its checks as a file beside this one.
class ContentTest : public EngineTest {
protected:
    ContentTest();
};

/// What a table may name outside the tables. A clip and a skin are the cat's; a term may follow from a row's number.
enum class AssetKind { Sprite, Mask, Template, Material, Window, Clip, Skin, Sound, Term };

struct AssetReference {
    AssetKind Kind;
    std::string Name;
    std::string Table;  ///< "data_cat"
};

/// Everything that the loaded tables name.
std::vector<AssetReference> AssetReferences();

/// Fails for each asset of that kind, named by one of those tables, that does not exist; and for a table that names
/// none: `ExpectAssets(AssetKind::Sprite, {"data_cat"}, HasSprite)`.
void ExpectAssets(AssetKind kind, const std::vector<std::string_view>& tables,
                  const std::function<bool(const std::string&)>& exists);

/// An item that some row hands out, and how a player comes by it.
struct ItemOffer {
    GameItem Item;
    std::string Source;  ///< As an acquisition path is written: "Shop", "LiveOpsEvent:5".
};

/// Every reward and product of the loaded tables.
std::vector<ItemOffer> ItemOffers();

}  // namespace qm
