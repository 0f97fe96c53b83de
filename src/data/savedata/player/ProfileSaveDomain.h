/*
 * Holds the player's name, chosen look and owned cosmetics. Choosing and owning are separate: the
 * setters store an id, while the grant methods add records whose expiry is judged against a time
 * that the caller passes in. Expired records stay in the lists, which is how a past grant can
 * still be told from none.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// An owned profile frame or nickname theme.
struct ProfileCosmeticSaveRecord {
    // Grant refuses anything below 1, and loading drops such records.
    int Index = 0;
    bool IsPermanent = false;
    // Counts only while IsPermanent is false; a permanent grant sets it to 0.
    std::int64_t ExpiryEpochSeconds = 0;

    // The expiry second itself is already outside: with expiry 500, 499 is active and 500 is not.
    bool IsActiveAt(std::int64_t nowEpochSeconds) const { return IsPermanent || nowEpochSeconds < ExpiryEpochSeconds; }
    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// The player as others see them. Frame 0 and nickname theme 0 are the defaults, which everybody owns.
class ProfileSaveDomain final : public SaveDomainBase {
public:
    using Cosmetics = RecordList<ProfileCosmeticSaveRecord>;

    // Being 64-bit, it widens the product with an int number of days, which could overflow an int
    // from 24,856 days on.
    static constexpr std::int64_t SecondsPerDay = 86400;

    ProfileSaveDomain() : SaveDomainBase(SaveDomain::Profile) {}

    const std::string& Nickname() const { return _nickname; }
    void SetNickname(std::string value) { SetValue(_nickname, std::move(value)); }
    const std::string& NicknameTag() const { return _nicknameTag; }
    void SetNicknameTag(std::string value) { SetValue(_nicknameTag, std::move(value)); }
    bool HasUsedFreeNicknameChange() const { return _hasUsedFreeNicknameChange; }
    void SetHasUsedFreeNicknameChange(bool value) { SetValue(_hasUsedFreeNicknameChange, value); }
    const std::string& RepresentativeCatInstanceId() const { return _representativeCatInstanceId; }
    void SetRepresentativeCatInstanceId(std::string value) { SetValue(_representativeCatInstanceId, std::move(value)); }

    int FrameId() const { return _frameId; }
    // Negative ids become the default 0. Ownership is not checked here or on load, so a chosen id
    // can outlast a timed frame; ask IsFrameOwned with the current time.
    void SetFrameId(int value) { SetValue(_frameId, std::max(value, 0)); }
    int NicknameThemeId() const { return _nicknameThemeId; }
    void SetNicknameThemeId(int value) { SetValue(_nicknameThemeId, std::max(value, 0)); }

    const Cosmetics& OwnedFrames() const { return _ownedFrames; }
    void SetOwnedFrames(Cosmetics value) { Replace(_ownedFrames, std::move(value)); }
    const Cosmetics& OwnedNicknameThemes() const { return _ownedNicknameThemes; }
    void SetOwnedNicknameThemes(Cosmetics value) { Replace(_ownedNicknameThemes, std::move(value)); }

    /// Adds days to what is left of the ownership; a negative duration grants for good.
    bool GrantFrame(int index, int durationDays, std::int64_t nowEpochSeconds);
    bool GrantNicknameTheme(int index, int durationDays, std::int64_t nowEpochSeconds);
    bool IsFrameOwned(int index, std::int64_t nowEpochSeconds) const;
    bool IsNicknameThemeOwned(int index, std::int64_t nowEpochSeconds) const;
    /// Whether it was ever granted, expired or not.
    bool HasFrameRecord(int index) const;
    bool HasNicknameThemeRecord(int index) const;

    // Takes no time, so it cannot drop expired records; it removes only unusable and duplicate
    // ones.
    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    // Returns false, with nothing changed, for an index below 1 or a duration of 0.
    bool Grant(Cosmetics& owned, int index, int durationDays, std::int64_t nowEpochSeconds);

    std::string _nickname;
    std::string _nicknameTag;
    std::string _representativeCatInstanceId;
    int _frameId = 0;
    int _nicknameThemeId = 0;
    Cosmetics _ownedFrames;
    Cosmetics _ownedNicknameThemes;
    bool _hasUsedFreeNicknameChange = false;
};

}  // namespace qm
