/*
 * Draws a profile from up to four separate pieces: the cat, a frame, a themed nickname and a tag.
 * The full Setup replaces all four, while the save record's Setup clears the cell first and then
 * shows the cat alone. Frame and theme are prefabs spawned under their roots, and the cell keeps
 * their handles so that it can destroy them before the next spawn. Apart from drawing, Update can
 * prune the current save's equipped cosmetics at a fixed interval.
 */
#include "ui/cells/ProfileCell.h"

#include "core/Log.h"
#include "core/time/Clock.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/ProfileCosmeticLogic.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/UICatSpine.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {

QM_COMPONENT(ProfileCell);

namespace {

/// For the body's, the face's and the tail's track.
constexpr std::string_view IdleLoops[] = {"behavior@stand_loop", "face@blink_loop", "tail@up_front_loop"};

// Null means that there is nothing to show. A template without this root and an item without a
// prefab path both end here quietly; only a path that fails to load is logged.
Handle<SceneObject> SpawnCosmetic(GameItemType type, int index, const Handle<SceneObject>& root) {
    const std::string path = root ? GameItemLogic::GetPrefabPath(type, index) : "";
    if (path.empty()) return nullptr;
    const TemplateRef prefab = Template::Load(path);
    if (!prefab) {
        const char* kind = type == GameItemType::ProfileFrame ? "프레임" : "닉네임 테마";
        Log::Warning("[ProfileCell] {} 프리팹 로드 실패: {} (Index {})", kind, path, index);
    }
    return UITemplateInstantiator::Instantiate(prefab, root);
}

// Rich text is switched off before the text goes in, because nicknames and tags are free text and
// must not be read as markup.
void ShowLiterally(Label& label, std::string text) {
    label.SetRichText(false);
    label.SetText(std::move(text));
}

}  // namespace

void ProfileCell::Setup(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape,
                        CatTailLength tailLength, int frameId, std::string_view nickname, int nicknameThemeId,
                        std::string_view nicknameTag) {
    ShowCat(catId, equippedSkinIds, bodyShape, tailLength);
    ShowFrame(frameId);
    ShowNickname(nickname, nicknameThemeId);
    ShowTag(nicknameTag);
}

// Clearing comes before the null check, so a reused cell loses its former cat, frame, nickname and
// tag even when there is no record.
void ProfileCell::Setup(const CatSaveRecord* catSaveData) {
    Clear();
    if (!catSaveData) return;
    const CatSaveRecord& cat = *catSaveData;
    ShowCat(cat.CatId, CatSkinLogic::GetAllEquippedSkinIds(cat), cat.BodyShape, cat.TailLength);
}

void ProfileCell::Clear() {
    SetActive(_catGraphicView, false);
    DestroyObject(_spawnedFrame);
    DestroyObject(_spawnedNickname);
    ShowTag({});
}

void ProfileCell::Bind(Fields& fields) {
    fields.Optional("_catGraphicView", _catGraphicView);
    fields.Optional("_frameRoot", _frameRoot);
    fields.Optional("_nicknameRoot", _nicknameRoot);
    fields.Optional("_nicknameTagText", _nicknameTagText);
    fields.Value("_manageEquippedExpiry", _manageEquippedExpiry);
}

void ProfileCell::Update() {
    if (!_manageEquippedExpiry || Time::UnscaledNow() < _nextEquippedExpiryCheckTime) return;
    _nextEquippedExpiryCheckTime = Time::UnscaledNow() + EquippedExpiryCheckIntervalSeconds;
    if (PlayerSaveData* save = FindCurrentSave()) {
        GameLogic::ProfileCosmetic().PruneUnusableEquipped(*save, Clock::UtcNow().ToUnixSeconds());
    }
}

void ProfileCell::ShowCat(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape,
                          CatTailLength tailLength) {
    // The order of the conditions matters: the id and the handle are tested before ApplySkin is
    // called. An id below 1, a missing view or a refused skin all hide the cat, and the idle loops
    // start only after the view is active.
    const bool isShown =
        catId >= 1 && _catGraphicView && _catGraphicView->ApplySkin(catId, equippedSkinIds, bodyShape, tailLength);
    SetActive(_catGraphicView, isShown);
    if (!isShown) return;
    // The position in IdleLoops is the track number, so reordering that array would move the loops
    // to other tracks.
    for (int track = 0; track < std::ssize(IdleLoops); ++track) {
        _catGraphicView->PlayAnimation(track, IdleLoops[track], true);
    }
}

void ProfileCell::ShowFrame(int frameId) {
    DestroyObject(_spawnedFrame);
    _spawnedFrame = SpawnCosmetic(GameItemType::ProfileFrame, frameId, _frameRoot);
}

void ProfileCell::ShowNickname(std::string_view nickname, int themeId) {
    DestroyObject(_spawnedNickname);
    _spawnedNickname = SpawnCosmetic(GameItemType::ProfileNicknameTheme, themeId, _nicknameRoot);
    if (!_spawnedNickname) return;
    // Inactive children are searched too, so a theme may keep its label switched off. Without a
    // label the theme still shows, just with no name in it.
    const auto label = _spawnedNickname->GetComponentInChildren<Label>(Inactive::Include);
    if (!label) return Log::Warning("[ProfileCell] The nickname object of theme {} has no text label.", themeId);
    ShowLiterally(*label, std::string(nickname));
}

// A tag of "A7" shows as "#A7"; an empty one blanks the label instead of leaving a lone "#".
void ProfileCell::ShowTag(std::string_view tag) {
    if (_nicknameTagText) ShowLiterally(*_nicknameTagText, tag.empty() ? "" : fmt::format("#{}", tag));
}

}  // namespace qm
