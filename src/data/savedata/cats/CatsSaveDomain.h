#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/OrderedMap.h"
#include "data/savedata/SaveDomain.h"
#include "data/savedata/cats/CatSaveRecord.h"

namespace qm {

/// The cats that live in the town, and the wardrobe that they share.
class CatsSaveDomain final : public SaveDomainBase {
public:
    CatsSaveDomain() : SaveDomainBase(SaveDomain::Cats) {}

    RecordList<CatSaveRecord>& Cats() { return _cats; }
    const RecordList<CatSaveRecord>& Cats() const { return _cats; }
    void SetCats(RecordList<CatSaveRecord> value) { Replace(_cats, std::move(value)); }
    std::shared_ptr<CatSaveRecord> GetCatByInstanceId(std::string_view catInstanceId) const;

    /// Copies owned, worn ones included, by costume id.
    OrderedMap<int, int>& CatSkin() { return _catSkin; }
    const OrderedMap<int, int>& CatSkin() const { return _catSkin; }
    void SetCatSkin(OrderedMap<int, int> value) { Replace(_catSkin, std::move(value)); }

    /// The kinds of cat ever adopted.
    std::vector<int>& AdoptCatAtLeastOnce() { return _adoptCatAtLeastOnce; }
    const std::vector<int>& AdoptCatAtLeastOnce() const { return _adoptCatAtLeastOnce; }
    void SetAdoptCatAtLeastOnce(std::vector<int> value) { Replace(_adoptCatAtLeastOnce, std::move(value)); }

    /// When more cats wear a costume than there are copies, the earlier cats keep theirs.
    void EnforceCatSkinInventoryCapacity();
    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    RecordList<CatSaveRecord> _cats;
    OrderedMap<int, int> _catSkin;
    std::vector<int> _adoptCatAtLeastOnce;
};

}  // namespace qm
