/*
 * Ties the members of a cat's appearance and of a ranking row to their stored names. Renaming one
 * here cuts it off from the values already in the cache.
 */
#include "backend/PublicRecords.h"

#include "core/json/JsonFields.h"

namespace qm {

void CatAppearanceDto::Describe(JsonFields& fields) {
    fields("CatId", CatId);
    fields("EquippedSkinIds", EquippedSkinIds);
    fields("BodyShape", BodyShape);
    fields("TailLength", TailLength);
}

void LeaderboardEntryDto::Describe(JsonFields& fields) {
    fields("Uid", Uid);
    fields("Nickname", Nickname);
    fields("NicknameTag", NicknameTag);
    fields("RepCat", RepCat);
    fields("Score", Score);
    fields("FrameId", FrameId);
    fields("NicknameThemeId", NicknameThemeId);
}

}  // namespace qm
