#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Enum.h"
#include "core/Event.h"

namespace qm {

class JsonFields;

/// The areas that the save is divided into. Each is backed up as one cloud document.
QM_ENUM(SaveDomain, Currency, Progress, Town, Cats, Shop, Pass, LiveOps, PendingRewards, CatPlayAction, Feed, StrayFeed,
        WinStreak, TownRank, Analytics, Meta, Profile, Piggybank, Peddler, Invite, Promotion, CatBus);

inline constexpr int SaveDomainCount = static_cast<int>(SaveDomain::CatBus) + 1;

/// A set of domains, one bit each: see ToFlag.
enum class SaveDomainFlags : std::uint32_t { None = 0, All = (1u << SaveDomainCount) - 1 };
QM_FLAGS(SaveDomainFlags);

constexpr SaveDomainFlags ToFlag(SaveDomain domain) {
    return static_cast<SaveDomainFlags>(1u << (static_cast<std::uint32_t>(domain) % 32));
}

constexpr bool HasDomain(SaveDomainFlags flags, SaveDomain domain) {
    return HasFlag(flags, ToFlag(domain));
}

/// The name of the domain's cloud document: "catBus".
std::string ToDocumentKey(SaveDomain domain);

/// The key under which a domain sits in the root of the stored save: "_catBus".
namespace SaveDomainRootKeys {
std::optional<std::string_view> TryForDomain(SaveDomain domain);
std::string_view ForDomain(SaveDomain domain);
}  // namespace SaveDomainRootKeys

/// Records have identity: whoever holds one edits it in place and then calls PlayerSaveData::MarkDirty.
template <class Record>
using RecordList = std::vector<std::shared_ptr<Record>>;

/// One area of the save. Its setters and operations raise OnChanged when they change something.
class SaveDomainBase {
public:
    Event<> OnChanged;

    SaveDomainBase(const SaveDomainBase&) = delete;
    SaveDomainBase& operator=(const SaveDomainBase&) = delete;

    SaveDomain Domain() const { return _domain; }

    /// Repairs whatever a stored file or an edit in place left out of range.
    virtual void InitializeRuntimeState() {}
    /// The stored fields. Every field list of the save is in SaveLayout.cpp.
    virtual void Describe(JsonFields& fields) = 0;

protected:
    explicit SaveDomainBase(SaveDomain domain) : _domain(domain) {}
    ~SaveDomainBase() = default;

    template <class T>
    void SetValue(T& field, std::type_identity_t<T> value) {
        if (field != value) Replace(field, std::move(value));
    }

    /// For lists and maps: handing over another one is a change whatever it holds.
    template <class T>
    void Replace(T& field, std::type_identity_t<T> value) {
        field = std::move(value);
        RaiseChanged();
    }

    void RaiseChanged();

private:
    SaveDomain _domain;
};

}  // namespace qm
