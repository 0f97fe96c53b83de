/*
 * Maps each save domain to its two names, the camel-case key of its cloud document and the
 * underscored key in the stored root, and raises the change event for the setters in
 * SaveDomainBase.
 */
#include "data/savedata/SaveDomain.h"

#include <array>

#include "core/Error.h"

namespace qm {
namespace {

// Indexed by the enum's value, so the order must follow SaveDomain: Cats is 3 and gives
// "_catsData".
constexpr std::array<std::string_view, SaveDomainCount> RootKeys = {
    "_currency", "_progress",           "_town",          "_catsData", "_shop",      "_pass",
    "_liveOps",  "_pendingRewardsData", "_catPlayAction", "_feed",     "_strayFeed", "_winStreak",
    "_townRank", "_analytics",          "_meta",          "_profile",  "_piggybank", "_peddler",
    "_invite",   "_promotion",          "_catBus"};

}  // namespace

std::string ToDocumentKey(SaveDomain domain) {
    std::string key = EnumName(domain);
    // In ASCII a small letter lies 32 above its capital, so "CatBus" becomes "catBus".
    if (IsDefined(domain)) key.front() += 'a' - 'A';
    return key;
}

std::optional<std::string_view> SaveDomainRootKeys::TryForDomain(SaveDomain domain) {
    if (!IsDefined(domain)) return std::nullopt;
    return RootKeys[static_cast<std::size_t>(domain)];
}

std::string_view SaveDomainRootKeys::ForDomain(SaveDomain domain) {
    if (const auto key = TryForDomain(domain)) return *key;
    throw OutOfRangeError("알 수 없는 SaveDomain입니다.");
}

void SaveDomainBase::RaiseChanged() {
    OnChanged.Raise();
}

}  // namespace qm
