// What code and templates name by a literal must exist: templates, terms in both languages, and sounds.

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "app/sound/SoundCatalog.h"
#include "app/sound/SoundManager.h"
#include "content/TableReferences.h"
#include "core/ScopeGuard.h"
#include "core/text/Plural.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/QuickMenuData.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LineLayout.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/draw/Affine2.h"
#include "engine/render/image/Sprite.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/quickmenu/QuickMenuCatalog.h"
#include "ui/windows/settings/CustomerSupportInquiryRunner.h"

#include <unicode/uchar.h>

namespace qm {
namespace {

using SpeltOutContent = ContentTest;
using Names = std::set<std::string>;

struct SourceFile {
    std::string Name;
    std::string Text;
};

/// The game's code and templates, without the code's comments, whose examples name nothing real.
std::vector<SourceFile> ReadSources() {
    // The content beside the executable is a link into the source tree.
    const auto root = std::filesystem::canonical(std::filesystem::canonical("/proc/self/exe").parent_path() / "content")
                          .parent_path();
    std::vector<SourceFile> files;
    for (const char* folder : {"src", "assets"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h" && extension != ".xml") continue;
            std::string text;
            for (const std::string& line : Split(ReadFile(entry.path()), '\n')) {
                if (!TrimStart(line).starts_with("//")) text += line + '\n';
            }
            files.push_back({entry.path().lexically_relative(root).string(), std::move(text)});
        }
    }
    return files;
}

const std::vector<SourceFile>& Sources() {
    static const std::vector<SourceFile> files = ReadSources();
    return files;
}

/// Everything that stands between `open` and the next `close`.
Names Between(std::string_view text, std::string_view open, std::string_view close) {
    Names found;
    for (size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at + 1)) {
        const size_t start = at + open.size();
        found.emplace(text.substr(start, text.find(close, start) - start));
    }
    return found;
}

/// The whole literals that begin so; not the patterns and beginnings that are filled in at run time.
Names Literals(const SourceFile& file, const std::string& beginning) {
    Names literals;
    for (const std::string& rest : Between(file.Text, '"' + beginning, "\"")) {
        const bool isPartial = rest.empty() || rest.ends_with('/') || rest.ends_with('_') ||
                               rest.find_first_of("{$|") != std::string::npos;
        if (isPartial) continue;
        // A label's `shows` lists several terms, and names a family of them with a `*`.
        for (const std::string& word : Split(beginning + rest, ' ')) {
            if (word.starts_with(beginning) && word.find('*') == std::string::npos) literals.insert(word);
        }
    }
    return literals;
}

/// A Korean particle's token, "{[NAME:이가]}", and a count's plural forms, "{[COUNT|one:cat|other:cats]}", count as
/// their name.
Names PlaceholdersOf(std::string_view text) {
    Names names;
    for (const std::string& token : Between(text, "{[", "]}")) names.insert(token.substr(0, token.find_first_of(":|")));
    return names;
}

/// The forms written in each of a text's plural tokens, such as "one|other".
std::vector<std::string> PluralFormsOf(std::string_view text) {
    std::vector<std::string> written;
    for (const std::string& token : Between(text, "{[", "]}")) {
        if (token.find('|') == std::string::npos) continue;
        Names forms;
        for (const std::string& form : Split(token, '|')) {
            if (form.find(':') != std::string::npos) forms.insert(form.substr(0, form.find(':')));
        }
        written.push_back(Join(forms, "|"));
    }
    return written;
}

bool IsTerm(const std::string& name) {
    return !Localization::Get(name, Localization::English).empty();
}

/// As against a file of settings.
bool IsTemplate(const std::string& path, const std::string& xml) {
    std::smatch root;
    std::regex_search(xml, root, std::regex(R"(<([A-Z]\w*))"));
    const std::string tag = root.str(1);
    return path.starts_with(UIManager::TemplateFolder) || tag == "Object" || tag == "Include" || tag == "Scene" ||
           ComponentTypes::Find(tag) || Resources::Find("Kit/" + tag, ".xml");
}

/// Such a template may refer to what is around it, and is made as part of the one that includes it.
bool IsIncluded(const std::string& path) {
    const std::string use = path.starts_with("Kit/") ? "<" + path.substr(4) + " " : "template=\"" + path + "\"";
    return std::ranges::any_of(Sources(),
                               [&](const SourceFile& file) { return file.Text.find(use) != std::string::npos; });
}

/// The templates that are made on their own, not only as a part of another, by path.
std::vector<std::string> TemplatesMadeAlone() {
    std::vector<std::string> paths;
    for (const SourceFile& file : Sources()) {
        if (!file.Name.ends_with(".xml")) continue;
        const std::string path = std::regex_replace(file.Name, std::regex(R"(^assets/[^/]+/|\.xml$)"), "");
        if (IsTemplate(path, file.Text) && !IsIncluded(path)) paths.push_back(path);
    }
    return paths;
}

/// Makes every template that stands on its own, and gives how many.
int MakeEveryTemplate() {
    const auto shelf = Template::Parse(R"(<Canvas active="false"/>)")->Instantiate();
    int count = 0;
    for (const std::string& path : TemplatesMadeAlone()) {
        SCOPED_TRACE(path);
        const TemplateRef source = Template::Load(path);
        EXPECT_TRUE(source && source->Instantiate(shelf));
        ++count;
    }
    return count;
}

TEST_F(SpeltOutContent, EveryTemplateCanBeMade) {
    EXPECT_GT(MakeEveryTemplate(), 0);
}

/// An effect that bursts once waits for its moment switched on, written with `playOnAwake="false"`: playing one that
/// is switched off does nothing, and switching it on bursts it at once, as its window opens.
TEST_F(SpeltOutContent, NoBurstWaitsSwitchedOff) {
    const auto shelf = Make(R"(<Canvas active="false"/>)");
    for (const std::string& path : TemplatesMadeAlone()) {
        const auto made = Template::Load(path)->Instantiate(shelf);
        ASSERT_TRUE(made) << path;
        for (const auto& system : made->GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
            EXPECT_TRUE(system->Object().IsActiveSelf() || system->Settings().Loops)
                << path << ": " << system->Object().Name();
        }
    }
}

/// A window's title, a button's caption, a cell's main figure: a primary label says what it says at its floor or
/// above, in every language, without a broken word or a last word alone. Where one cannot, its box is widened or its
/// words are shortened, never let to shrink further.
TEST_F(SpeltOutContent, EveryPrimaryLabelFitsAboveItsFloorInEveryLanguage) {
    const auto screen = Make(R"(<Canvas active="false" size="1080 1920"/>)");
    std::vector<Handle<Label>> primaries;
    for (const std::string& path : TemplatesMadeAlone()) {
        if (!path.starts_with(UIManager::TemplateFolder)) continue;
        const auto made = Template::Load(path)->Instantiate(screen);
        if (!made) continue;
        for (const Handle<Label>& label : made->GetComponentsInChildren<Label>(Inactive::Include)) {
            if (label->Block().Style().Format.Floor > TextFormat::ReadingFloor && !label->Term().empty())
                primaries.push_back(label);
        }
    }
    ASSERT_GT(primaries.size(), 100u);
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        UIRect::Of(*screen)->RebuildLayout();
        for (const Handle<Label>& label : primaries) {
            const TextLayout& layout = label->Block().Layout();
            if (label->Text().empty() || !UIRect::Of(label->Object()) || UIRect::Of(label->Object())->Width() <= 0)
                continue;
            EXPECT_TRUE(layout.Fits && layout.FontSize >= label->Block().Style().Format.Floor)
                << language << ": " << label->Object().Path() << " (" << label->Term() << ") \"" << label->Text()
                << "\" does not fit " << UIRect::Of(label->Object())->Size().x << " x "
                << UIRect::Of(label->Object())->Size().y << " at " << layout.FontSize;
        }
    }
    Localization::SetLanguage(Localization::English);
}

/// A ribbon's title is a window's name on a band that grows with it up to the close button; past that it shrinks. It
/// keeps two thirds of its size in every language, so that no window's name reads small beside the others'.
TEST_F(SpeltOutContent, EveryRibbonTitleKeepsItsSizeInEveryLanguage) {
    const auto screen = Make(R"(<Canvas active="false" size="1080 1920"/>)");
    std::vector<Handle<Label>> titles;
    for (const std::string& path : TemplatesMadeAlone()) {
        if (!path.starts_with(UIManager::TemplateFolder)) continue;
        const auto made = Template::Load(path)->Instantiate(screen);
        if (!made) continue;
        for (const Handle<Label>& label : made->GetComponentsInChildren<Label>(Inactive::Include)) {
            const Handle<SceneObject> band = label->Object().Parent();
            if (band && band->Find("LeftTail") && !label->Term().empty()) titles.push_back(label);
        }
    }
    ASSERT_GT(titles.size(), 50u);
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        UIRect::Of(*screen)->RebuildLayout();
        for (const Handle<Label>& label : titles) {
            const float size = label->Block().Style().Format.Size;
            EXPECT_GE(label->Block().Layout().FontSize, size * 0.66f)
                << language << ": " << label->Object().Path() << " (" << label->Term() << ") \"" << label->Text()
                << "\" shrinks to " << label->Block().Layout().FontSize << " of " << size;
        }
    }
    Localization::SetLanguage(Localization::English);
}

/// Whether the object and all above it up to the screen are switched on, as when its window opens.
bool Shows(const SceneObject& object, const SceneObject& screen) {
    for (const SceneObject* at = &object; at && at != &screen; at = at->Parent().Get()) {
        if (!at->IsActiveSelf()) return false;
    }
    return true;
}

/// The texts of the terms that a label whose text code sets names in `shows`, in the current language, each
/// placeholder filled with a number of two figures and each count's words in their form for it.
std::vector<std::string> ShownTexts(const Label& label) {
    static const std::regex Counted(R"(\{\[(\w+)\|[^\]]*?other:([^|\]]*)[^\]]*\]\})");
    static const std::regex Value(R"(\{\[\w+\]\})");
    std::vector<std::string> texts;
    for (const std::string& pattern : Split(label.Shows(), ' ')) {
        if (pattern.empty()) continue;
        const std::string prefix = pattern.substr(0, pattern.find('*'));
        std::string matcher = std::regex_replace(pattern, std::regex(R"([.+?^$()\[\]{}|\\])"), R"(\$&)");
        matcher = std::regex_replace(matcher, std::regex(R"(\*)"), "[^ ]*");
        const std::vector<std::string> terms =
            pattern.find('*') == std::string::npos ? std::vector{pattern} : Localization::TermsWithPrefix(prefix);
        bool found = false;
        for (const std::string& term : terms) {
            if (!std::regex_match(term, std::regex(matcher)) || !IsTerm(term)) continue;
            found = true;
            const std::string counted = std::regex_replace(Localization::Get(term), Counted, "$2");
            texts.push_back(std::regex_replace(counted, Value, "20"));
        }
        EXPECT_TRUE(found) << label.Object().Path() << " shows " << pattern << ", which names no term";
    }
    return texts;
}

/// Where a label's ink lies in the space of another object.
Rect InkIn(const Label& label, const SceneObject& space) {
    const TextLayout& layout = label.Block().Layout();
    // The empty part of the first and last lines is no ink.
    const float leading = 0.22f * layout.FontSize;
    Rect ink = layout.Bounds;
    ink.Min.y += std::min(leading, ink.Height() / 2);
    ink.Max.y -= std::min(leading, ink.Height() / 2);
    return (Affine2(space.WorldMatrix()).Inverse() * Affine2(label.Object().WorldMatrix())).Enclose(ink);
}

/// A picture whose borders frame what lies on it: a felt, a pill, a seat. One that is clear frames nothing, nor does
/// one switched off beside the label.
const Image* AsFrame(const SceneObject& object, bool isBeside) {
    const Handle<Image> image = object.GetComponent<Image>();
    if (!image || !image->IsEnabled() || (isBeside && !object.IsActiveSelf()) || !image->Sprite() ||
        image->Color().A < 0.05f)
        return nullptr;
    const SpriteBorder& border = image->Sprite()->Border;
    return border == SpriteBorder{} || image->InnerRect() == UIRect::Of(object)->LocalRect() ? nullptr : image.Get();
}

/// The nearest sliced picture round a label: its own object's or one above it, or one drawn behind it among the
/// children of any of those, holding the middle of its ink. A part of a window that is switched off is laid out only
/// when it shows, so a picture that has no size yet there leaves the label's frame unknown.
const Image* FrameOf(const Label& label, const SceneObject& screen) {
    enum class Holds { Not, Unknown, Yes };
    const auto holds = [&](const Image& frame) {
        const Rect area = frame.Rect().LocalRect();
        if (area.IsEmpty()) return Holds::Unknown;
        return area.Contains(InkIn(label, frame.Object()).Center()) ? Holds::Yes : Holds::Not;
    };
    for (const SceneObject* at = &label.Object(); at->ParentPointer() && at != &screen; at = at->ParentPointer()) {
        if (at != &label.Object()) {
            if (const Image* own = AsFrame(*at, false); own && holds(*own) != Holds::Not)
                return holds(*own) == Holds::Yes ? own : nullptr;
        }
        const Image* nearest = nullptr;
        for (const Handle<SceneObject>& sibling : at->ParentPointer()->Children()) {
            if (sibling.Get() == at) break;
            const Image* frame = AsFrame(*sibling, true);
            if (!frame || holds(*frame) == Holds::Not) continue;
            if (holds(*frame) == Holds::Unknown) return nullptr;
            if (!nearest || frame->Rect().LocalRect().Width() < nearest->Rect().LocalRect().Width()) nearest = frame;
        }
        if (nearest) return nearest;
    }
    return nullptr;
}

/// Where a line ends at a hyphen between a part of one or two letters and the rest of its word ("e-" | "mail").
std::optional<std::string> ShortPartBrokenOff(const Label& label) {
    const TextLayout& layout = label.Block().Layout();
    const StyledText text =
        label.IsRichText() ? Markup::Parse(label.Text(), layout.FontSize) : Markup::Literal(label.Text());
    const auto& characters = text.Characters;
    if (characters.size() + 1 != layout.Characters.size()) return std::nullopt;
    const auto lettersFrom = [&](size_t at, int step) {
        int count = 0;
        for (size_t i = at; i < characters.size() && u_isalpha(characters[i].CodePoint); i += step) ++count;
        return count;
    };
    for (size_t i = 1; i + 1 < characters.size(); ++i) {
        const bool endsLine = layout.Characters[i + 1].Pen.y < layout.Characters[i].Pen.y - 0.5f;
        const char32_t mark = characters[i].CodePoint;
        if (!endsLine || (mark != U'-' && mark != U'\u2010')) continue;
        if (std::min(lettersFrom(i - 1, -1), lettersFrom(i + 1, 1)) < 3) {
            std::string word;
            for (size_t j = i - lettersFrom(i - 1, -1); j <= i + lettersFrom(i + 1, 1); ++j)
                AppendUtf8(word, characters[j].CodePoint);
            return word;
        }
    }
    return std::nullopt;
}

/// A ribbon's title: the words on its band, between its tails.
bool IsRibbonTitle(const Label& label) {
    const SceneObject* band = label.Object().ParentPointer();
    return band && std::ranges::any_of(band->Children(),
                                       [](const Handle<SceneObject>& child) { return child->Name() == "LeftTail"; });
}

/// A label that names a window, a card, a section or a ware. A ribbon's title keeps a rule of its own.
bool IsTitle(const Label& label) {
    return label.Object().Name().find("Title") != std::string::npos && !IsRibbonTitle(label);
}

/// The rows and lists that a label stands in: for each row, column or grid above it, that group and the label's path
/// from the child of it that holds it. The same path under two children of one group is one label of two siblings. A
/// column's own labels are paragraphs, not a list.
std::vector<std::pair<const SceneObject*, std::string>> ListsOf(const Label& label, const SceneObject& screen) {
    std::vector<std::pair<const SceneObject*, std::string>> lists;
    std::string path;
    for (const SceneObject* at = &label.Object(); at->ParentPointer() && at != &screen; at = at->ParentPointer()) {
        const SceneObject& group = *at->ParentPointer();
        const bool isList = group.GetComponent<Row>() || group.GetComponent<GridLayout>() ||
                            (group.GetComponent<Column>() && at != &label.Object());
        if (isList) lists.emplace_back(&group, path);
        path = at->Name() + "/" + path;
    }
    return lists;
}

/// A label's size as drawn, with the text that it was drawn with.
struct DrawnSize {
    float Size = 0;
    std::string Text;
};

/// Titles that show words of no term, each with where they come from.
const std::map<std::string_view, std::string_view> TitlesOfNoTerm = {
    {"/MailCellTemplate/Header/Texts/TitleText", "a mail's title, in the sender's words"},
};

/// A screen that the labels are laid out on, and which of the shares of the languages: each language falls in one
/// share, and each pair of a screen and a share is a test of its own, so that they can be checked side by side.
struct LabelPass {
    std::string_view Screen;  ///< "NineBySixteen"
    std::string_view Size;    ///< "1080 1920"
    int Share = 0;
};

constexpr int LanguageShares = 2;

std::vector<LabelPass> LabelPasses() {
    std::vector<LabelPass> passes;
    for (const auto& [screen, size] : {std::pair{"NineBySixteen", "1080 1920"}, {"NineByTwentyOne", "1080 2520"}}) {
        for (int share = 0; share < LanguageShares; ++share) passes.push_back({screen, size, share});
    }
    return passes;
}

class SpeltOutLabels : public ContentTest, public testing::WithParamInterface<LabelPass> {
protected:
    /// The languages of this pass's share: every `LanguageShares`th, from its own.
    static std::vector<std::string> Languages() {
        const std::vector<std::string> all = Localization::Languages();
        std::vector<std::string> languages;
        for (size_t at = GetParam().Share; at < all.size(); at += LanguageShares) languages.push_back(all[at]);
        return languages;
    }
};

/// Every label in a window, and in every cell that a window makes, says all it says inside its box and its frame, on
/// a screen of 9:16 and one of 9:21, in every language: under its floor it wraps rather than shrink, so a label whose
/// wrapped lines run out of its box is clipped there. It keeps the size of its siblings in a row or list, and a title
/// keeps most of its own. A label whose text code sets is laid out with each text that its template says it shows,
/// and the texts of one in a list's cell are its siblings; a title that code fills must say them.
TEST_P(SpeltOutLabels, EveryLabelKeepsToItsBoxInEveryLanguageAndScreen) {
    constexpr float SiblingShare = 0.85f;
    constexpr float TitleShare = 0.8f;
    constexpr float RibbonShare = 0.66f;
    constexpr float RimShare = 0.4f;
    int filledByCode = 0;
    const std::vector<std::string> languages = Languages();
    ASSERT_FALSE(languages.empty());
    const std::string screenSize(GetParam().Size);
    const auto screen = Make(R"(<Canvas active="false" size=")" + screenSize + R"("/>)");
    // A cell that a window lists is laid out as wide as a dialog's content.
    const auto holder = Make(R"(<Object size="828 1600"/>)", screen);
    std::vector<Handle<Label>> labels;
    struct Filled {
        Handle<Label> Label;
        Handle<SceneObject> Window;
        bool IsInList = false;
    };
    std::vector<Filled> filled;
    // The badges that a window switches on only at times, as the claim badge of a mission, with the parts of the
    // window that hold them switched off: laid out apart, each as it shows, since a part switched off is laid out
    // only then.
    struct SwitchedOff {
        std::vector<Handle<SceneObject>> Parts;
        Handle<SceneObject> Window;
        std::vector<Handle<Label>> Labels;
    };
    std::vector<SwitchedOff> switchedOff;
    for (const std::string& path : TemplatesMadeAlone()) {
        const bool isWindow = path.starts_with(UIManager::TemplateFolder);
        if (!isWindow && (!path.starts_with("UI/") || path.starts_with("UI/Kit/"))) continue;
        const auto made = Template::Load(path)->Instantiate(isWindow ? screen : holder);
        if (!made) continue;
        for (const Handle<Label>& label : made->GetComponentsInChildren<Label>(Inactive::Include)) {
            if (!label->Term().empty()) labels.push_back(label);
            std::vector<Handle<SceneObject>> parts;
            for (SceneObject* at = &label->Object(); at && at != made.Get(); at = at->ParentPointer()) {
                if (!at->IsActiveSelf()) parts.emplace_back(at);
            }
            const SceneObject* badge = label->Object().ParentPointer();
            // A badge is a row of its felt, and its words alone in it.
            const Handle<Image> felt = badge ? badge->GetComponent<Image>() : nullptr;
            const bool isBadge = badge && badge->GetComponent<Row>() && badge->Children().size() == 1 && felt &&
                                 felt->Sprite() && felt->Sprite()->Border != SpriteBorder{};
            if (!parts.empty() && isBadge && !label->Term().empty()) {
                const auto same = std::ranges::find(switchedOff, parts, &SwitchedOff::Parts);
                (same != switchedOff.end() ? *same : switchedOff.emplace_back(SwitchedOff{parts, made, {}}))
                    .Labels.push_back(label);
            }
            // A title that code fills is laid out with the texts that its template says it shows, so it must
            // say them: else the check would never see it.
            if (label->Term().empty() && label->Text().empty() && label->Shows().empty() &&
                label->Object().Name().find("Title") != std::string::npos &&
                std::ranges::none_of(TitlesOfNoTerm,
                                     [&](const auto& title) { return label->Object().Path().ends_with(title.first); }))
                ADD_FAILURE() << path << ": " << label->Object().Path()
                              << " is a title whose text code sets, and names no term in `shows`";
            if (label->Shows().empty()) continue;
            bool isInList = !isWindow;
            for (const SceneObject* at = &label->Object(); at && at != made.Get(); at = at->ParentPointer()) {
                isInList = isInList || at->Name().ends_with("Prefab") || at->Name().ends_with("Template");
            }
            filled.push_back({label, made, isInList});
        }
    }
    ASSERT_GT(labels.size(), 300u);
    const auto whereIs = [&](const Label& label, const std::string& language, const std::string& what) {
        return fmt::format("{}, {}: {} ({}) \"{}\"", screenSize, language, label.Object().Path(), what, label.Text());
    };
    const auto expectKeeps = [&](const Label& label, const std::string& language, const std::string& what) {
        const UIRect* rect = UIRect::Of(label.Object());
        if (label.Text().empty() || !rect || rect->Width() <= 0) return;
        const TextLayout& layout = label.Block().Layout();
        // The empty part of the first and last lines may stick out.
        const float slack = 0.25f * layout.FontSize + 0.5f;
        // Nor may the box of a label that shows itself run off the screen's sides, as a row that grows with its
        // text does.
        const Rect onScreen = rect->BoundsIn(*screen);
        const Rect screenRect = UIRect::Of(*screen)->LocalRect();
        const bool staysOnScreen = !Shows(label.Object(), *screen) || (onScreen.Min.x >= screenRect.Min.x - 0.5f &&
                                                                       onScreen.Max.x <= screenRect.Max.x + 0.5f);
        const bool keeps = layout.Bounds.Width() <= rect->Width() + 0.5f &&
                           (rect->Height() <= 0 || layout.Bounds.Height() <= rect->Height() + slack) && staysOnScreen;
        EXPECT_TRUE(keeps) << whereIs(label, language, what) << " needs " << layout.Bounds.Size().x << " x "
                           << layout.Bounds.Size().y << " at " << layout.FontSize << " in " << rect->Width() << " x "
                           << rect->Height();
        // Its ink stays inside the inner edge of its frame, clear of the stitches and the rounded ends. A part
        // that is switched off between them is laid out only when it shows.
        const Image* frame = FrameOf(label, *screen);
        for (const SceneObject* at = &label.Object(); frame && at && !frame->Object().IsWithin(*at);
             at = at->ParentPointer()) {
            if (!at->IsActiveSelf()) frame = nullptr;
        }
        if (frame) {
            const Rect whole = frame->Rect().LocalRect();
            const Rect drawnInner = frame->InnerRect();
            const Rect inner{Lerp(whole.Min, drawnInner.Min, RimShare), Lerp(whole.Max, drawnInner.Max, RimShare)};
            const Rect ink = InkIn(label, frame->Object());
            const bool inside =
                ink.Min.x >= inner.Min.x - 0.5f && ink.Max.x <= inner.Max.x + 0.5f &&
                (drawnInner.Height() <= 0.5f || (ink.Min.y >= inner.Min.y - 0.5f && ink.Max.y <= inner.Max.y + 0.5f));
            EXPECT_TRUE(inside) << whereIs(label, language, what) << " runs over the border of "
                                << frame->Object().Path() << ": its ink " << ink.Min.x << ".." << ink.Max.x << " x "
                                << ink.Min.y << ".." << ink.Max.y << " in " << inner.Min.x << ".." << inner.Max.x
                                << " x " << inner.Min.y << ".." << inner.Max.y;
        }
        // A badge grows with its text; where it is set in a box, not stuck on askew over a corner, it keeps to
        // that box, unless its words are held to a width of their own that the room beside the box was made for.
        const auto isHeldByHand = [](const Label& words) {
            const auto element = words.Object().GetComponent<LayoutElement>();
            return element && element->MaxSize().x > 0;
        };
        if (const SceneObject* badge = label.Object().ParentPointer();
            badge && badge->GetComponent<Row>() && badge->ParentPointer() &&
            !LayoutElement::Floats(*UIRect::Of(*badge)) && badge->LocalRotation() == Vec3(0) && !isHeldByHand(label)) {
            const SceneObject& holder = *badge->ParentPointer();
            // The kit's badge wears its pill on the row itself; others lay a pill behind the words.
            const bool isPill =
                AsFrame(*badge, false) || std::ranges::any_of(badge->Children(), [](const Handle<SceneObject>& child) {
                    return AsFrame(*child, true) != nullptr;
                });
            const Rect area = UIRect::Of(*badge)->BoundsIn(holder);
            const Rect room = UIRect::Of(holder) ? UIRect::Of(holder)->LocalRect() : Rect{};
            const bool isBoxed = !holder.GetComponent<LayoutGroup>() && !room.IsEmpty();
            EXPECT_TRUE(!isPill || !isBoxed || (area.Min.x >= room.Min.x - 0.5f && area.Max.x <= room.Max.x + 0.5f))
                << whereIs(label, language, what) << " spills its badge past the box of " << holder.Path() << ": "
                << area.Min.x << ".." << area.Max.x << " in " << room.Min.x << ".." << room.Max.x;
        }
        if (const auto word = ShortPartBrokenOff(label)) {
            ADD_FAILURE() << whereIs(label, language, what) << " breaks \"" << *word << "\" after its hyphen";
        }
        // A ribbon's title that code fills keeps two thirds of its size, as one with its own term does.
        if (label.Term().empty() && IsRibbonTitle(label)) {
            EXPECT_GE(layout.FontSize, label.Block().Style().Format.Size * RibbonShare - 0.01f)
                << whereIs(label, language, what) << " is a ribbon's title drawn at " << layout.FontSize << " of "
                << label.Block().Style().Format.Size;
        }
        if (IsTitle(label)) {
            EXPECT_GE(layout.FontSize, label.Block().Style().Format.Size * TitleShare - 0.01f)
                << whereIs(label, language, what) << " is a title drawn at " << layout.FontSize << " of "
                << label.Block().Style().Format.Size;
        }
        // In the puzzle's lessons, a line that the writer ended by hand fits on one line: wrapped again, it leaves
        // a few words alone between two long lines.
        const size_t handLines = std::ranges::count(label.Text(), '\n') + 1;
        const bool isLesson = label.Term().starts_with("UI/Coreplay/Tutorial/");
        EXPECT_TRUE(!isLesson || handLines == 1 || layout.LineCount == handLines)
            << whereIs(label, language, label.Term()) << " takes " << layout.LineCount << " lines for " << handLines;
    };
    // The labels of one style that stand at the same place in the children of a row or a list.
    std::map<std::tuple<const SceneObject*, std::string, float, FontRole>, std::vector<const Label*>> siblings;
    for (const Handle<Label>& label : labels) {
        const TextStyle& style = label->Block().Style();
        for (const auto& [list, path] : ListsOf(*label, *screen))
            siblings[{list, path, style.Format.Size, style.Role}].push_back(label.Get());
    }
    std::erase_if(siblings, [](const auto& entry) { return entry.second.size() < 2; });
    const auto expectAlike = [&](const std::vector<DrawnSize>& sizes, const std::string& where) {
        if (sizes.size() < 2) return;
        const auto [smallest, largest] = std::ranges::minmax_element(sizes, {}, &DrawnSize::Size);
        EXPECT_GE(smallest->Size, largest->Size * SiblingShare - 0.01f)
            << where << " \"" << smallest->Text << "\" is drawn at " << smallest->Size << ", its sibling \""
            << largest->Text << "\" at " << largest->Size;
    };
    for (const std::string& language : languages) {
        Localization::SetLanguage(language);
        UIRect::Of(*screen)->RebuildLayout();
        for (const Handle<Label>& label : labels) expectKeeps(*label, language, label->Term());
        for (const auto& [key, members] : siblings) {
            std::vector<DrawnSize> sizes;
            for (const Label* label : members) {
                if (!label->Text().empty() && Shows(label->Object(), *screen))
                    sizes.push_back({label->Block().Layout().FontSize, label->Text()});
            }
            expectAlike(sizes, fmt::format("{}, {}: in {}, {}", screenSize, language, std::get<0>(key)->Path(),
                                           std::get<1>(key)));
        }
        for (const auto& [label, window, isInList] : filled) {
            std::vector<DrawnSize> sizes;
            for (const std::string& text : ShownTexts(*label)) {
                label->SetText(text);
                (UIRect::Of(*window) ? UIRect::Of(*window) : UIRect::Of(*screen))->RebuildLayout();
                expectKeeps(*label, language, "set by code");
                sizes.push_back({label->Block().Layout().FontSize, text});
                ++filledByCode;
            }
            if (isInList)
                expectAlike(sizes, fmt::format("{}, {}: the list of {}", screenSize, language, label->Object().Path()));
        }
    }
    // Last, as switching a part on and off again may leave its window laid out otherwise than it opens.
    for (const std::string& language : languages) {
        Localization::SetLanguage(language);
        UIRect::Of(*screen)->RebuildLayout();
        for (const auto& [parts, window, members] : switchedOff) {
            const auto lay = [&, &window = window] {
                (UIRect::Of(*window) ? UIRect::Of(*window) : UIRect::Of(*screen))->RebuildLayout();
            };
            for (const auto& part : parts) part->SetActive(true);
            lay();
            for (const Handle<Label>& label : members) expectKeeps(*label, language, label->Term() + ", switched on");
            for (const auto& part : parts) part->SetActive(false);
            lay();
        }
    }
    EXPECT_GT(filledByCode, 0);
    Localization::SetLanguage(Localization::English);
}

INSTANTIATE_TEST_SUITE_P(Screens, SpeltOutLabels, testing::ValuesIn(LabelPasses()), [](const auto& info) {
    return fmt::format("{}_Languages{}of{}", info.param.Screen, info.param.Share + 1, LanguageShares);
});

/// What a window offers and its template leaves out on purpose, each with its reason. A window's reference that is
/// left unbound switches its part of the screen off without a word.
const std::map<std::pair<std::string, std::string>, std::string_view> WindowsGoWithout = {
    {{"MainWindow", "piggybankButton"}, "the piggybank needs a store"},
    {{"MainWindow", "piggybankCoinText"}, "the piggybank needs a store"},
    {{"TownHallWindow", "happinessShortcut1Button"}, "it would only say that it is still to come"},
    {{"TownHallWindow", "happinessShortcut2Button"}, "it would only say that it is still to come"},
    {{"TownHallWindow", "shopButton"}, "the town hall sells nothing; its costume tab has the shop button"},
    {{"CatSkinWindow", "shopButton"}, "its own button to the costume shop stands there"},
    {{"TownRankCompleteWindow", "guideButton"}, "the running week's, which a closed week's result does not show"},
    {{"TownRankCompleteWindow", "loadingIndicator"}, "the running week's, which a closed week's result does not show"},
    {{"TownRankCompleteWindow", "remainingTimeText"}, "the running week's, which a closed week's result does not show"},
    {{"TownRankCompleteWindow", "statusText"}, "the running week's, which a closed week's result does not show"},
};

TEST_F(SpeltOutContent, EveryWindowBindsWhatItOffers) {
    std::vector<UnboundReference> unbound;
    Template::CollectUnboundReferences(&unbound);
    const ScopeGuard stop([] { Template::CollectUnboundReferences(nullptr); });
    MakeEveryTemplate();
    std::set<std::pair<std::string, std::string>> seen;
    for (const UnboundReference& reference : unbound) {
        if (!reference.Tag.ends_with("Window")) continue;
        const std::pair name{reference.Tag, reference.Field};
        seen.insert(name);
        EXPECT_TRUE(WindowsGoWithout.contains(name))
            << reference.Where << ": <" << reference.Tag << "> leaves '" << reference.Field << "' unbound";
    }
    for (const auto& [name, reason] : WindowsGoWithout) {
        EXPECT_TRUE(seen.contains(name)) << name.first << " binds " << name.second << " now: no longer " << reason;
    }
}

TEST_F(SpeltOutContent, EveryTermHasAText) {
    for (const SourceFile& file : Sources()) {
        Names terms = Literals(file, "TimeFormat/");
        // Pictures, templates and sounds begin with "UI/" as well.
        for (const std::string& name : Literals(file, "UI/")) {
            const bool isPrefix = !Localization::TermsWithPrefix(name).empty();
            const bool isSound = name.starts_with("UI/sfx_") || name.find("/sfx_") != std::string::npos;
            if (isPrefix || isSound || name.starts_with("UI/Prefab/") || Resources::Find(name, ".xml") ||
                Resources::Find(name, ".svg"))
                continue;
            if (!Sprite::Load(name)) terms.insert(name);
        }
        for (const char* use : {" term=\"", "Localize(\"", "SetTerm(\"", "Localization::Get(\""}) {
            for (const std::string& term : Between(file.Text, use, "\"")) {
                if (!term.empty() && !term.ends_with('/') && term.find('$') == std::string::npos) terms.insert(term);
            }
        }
        for (const std::string& term : terms) EXPECT_TRUE(IsTerm(term)) << file.Name << " names " << term;
    }
}

/// A name of a thing is written as it would start a sentence ("Picket fence"), so English never puts one after an
/// article; the names of events and passes are proper names and may follow "the".
TEST_F(SpeltOutContent, EnglishPutsNoNameOfAThingAfterAnArticle) {
    const std::regex article(R"((^|[^A-Za-z])(the|a|an) \{\[(\w+)\]\})");
    const Names properNames = {"SOURCE", "SEASONPASS"};
    for (const std::string& term : Localization::TermsWithPrefix("")) {
        const std::string text = Localization::Get(term);
        for (std::sregex_iterator at(text.begin(), text.end(), article), end; at != end; ++at) {
            EXPECT_TRUE(properNames.contains((*at)[3].str())) << term << ": " << text;
        }
    }
}

/// Names, and words that a language spells as English does, which it keeps; a text with no letters outside its tags and
/// placeholders, such as "{[COUNT]}", is kept by every language, and so is the game's own name.
const Names KeptEverywhere = {"QUILTMOOR", "Quiltmoor"};
const std::map<std::string, Names, std::less<>> KeptNames = {
    {"Korean", {}},
    {"Japanese", {"OK"}},
    {"Chinese (Simplified)", {}},
    {"Chinese (Traditional)", {}},
    {"Thai", {}},
    {"German", {"Domino", "Quilty", "Bus 1", "Premium"}},
    {"Spanish", {"Quilty", "Bus 1"}},
    {"French",
     {"Quilty", "Biscuit", "Bus 1", "Costumes", "Coupon", "E-mail", "Gramophone", "Monocle", "Moustache",
      "Notifications"}},
    {"Russian", {}},
    {"Portuguese", {"Quilty", "Eclipse", "Bandana", "Premium", "E-mail"}},
    {"Indonesian", {"Domino", "Quilty", "Bus 1", "Level {[LEVEL]}", "Level {[VALUE]}", "Bonus", "JACKPOT!"}},
    {"Vietnamese", {"Domino", "Quilty"}},
};

bool HasLettersOfItsOwn(std::string_view text) {
    const std::string bare = std::regex_replace(std::string(text), std::regex(R"(\{\[[^\]]*\]\}|<[^>]*>)"), "");
    return std::ranges::any_of(Markup::Literal(bare).Characters,
                               [](const StyledCharacter& character) { return u_isalpha(character.CodePoint); });
}

/// Every language that the game offers is whole, once its files exist: each term, with the same placeholders, in
/// its own words, and in letters that its fonts can draw.
TEST_F(SpeltOutContent, EveryLanguageOfferedHasEveryTermInItsOwnWordsAndFonts) {
    const std::vector<std::string> languages = Localization::Languages();
    ASSERT_TRUE(std::ranges::find(languages, "Korean") != languages.end());
    for (const std::string& language : languages) {
        if (language == Localization::English) continue;
        SCOPED_TRACE(language);
        const std::string code(Localization::CodeOf(language));
        const auto kept = KeptNames.find(language);
        ASSERT_NE(kept, KeptNames.end()) << "a new language lists the names it keeps";
        Names translated;
        for (const std::string& path : Resources::List("Texts/", ".txt")) {
            if (path.ends_with("." + code))
                translated.merge(Between('\n' + *Resources::Read(path, ".txt"), "\n", " ="));
        }
        std::set<char32_t> missingGlyphs;
        for (const std::string& term : Localization::TermsWithPrefix("")) {
            const std::string english = Localization::Get(term, Localization::English);
            const std::string text = Localization::Get(term, language);
            EXPECT_TRUE(translated.contains(term)) << term;
            EXPECT_EQ(PlaceholdersOf(text), PlaceholdersOf(english)) << term;
            EXPECT_TRUE(text != english || !HasLettersOfItsOwn(english) || kept->second.contains(english) ||
                        KeptEverywhere.contains(english))
                << term << " is still in English: " << english;
            for (const StyledCharacter& character : Markup::Parse(text, 40).Characters) {
                const char32_t letter = character.CodePoint;
                if (character.Sprite || character.Gap || u_isUWhiteSpace(letter) || u_iscntrl(letter)) continue;
                const Font* face = Font::For(letter, code);
                if (!face || !face->Covers(letter)) missingGlyphs.insert(letter);
            }
        }
        for (const char32_t letter : missingGlyphs) ADD_FAILURE() << "no font draws U+" << std::hex << int(letter);
    }
}

/// A count's words take every form that its language's rules know, and a language without plurals writes one text.
/// No text leaves the number to the reader, as "pièce(s)" does.
TEST_F(SpeltOutContent, EveryPluralTextHasTheFormsItsLanguageNeeds) {
    static const std::regex Hedged(R"(\w\((s|es|x|e|n|en)\))");
    int plurals = 0;
    for (const std::string& language : Localization::Languages()) {
        SCOPED_TRACE(language);
        const std::vector<std::string> forms = PluralRules::FormsOf(Localization::CodeOf(language));
        const std::string needed = forms.size() > 1 ? Join(forms, "|") : "";
        for (const std::string& term : Localization::TermsWithPrefix("")) {
            const std::string text{Localization::Get(term, language)};
            EXPECT_FALSE(std::regex_search(text, Hedged)) << term << ": " << text;
            for (const std::string& written : PluralFormsOf(text)) {
                EXPECT_EQ(written, needed) << term;
                ++plurals;
            }
        }
    }
    EXPECT_GT(plurals, 0);
}

/// Words that a language's glossary rules out: a neighbour's word for the same thing, or one that means something else
/// to its readers. Traditional Chinese is Taiwan's, not the Simplified text with its characters swapped.
TEST_F(SpeltOutContent, EveryLanguageKeepsToTheWordsOfItsGlossary) {
    struct Shunned {
        std::string_view Code;
        std::string_view Word;
        std::string_view Instead;
        std::string_view AllowedIn = {};
    };
    static const Shunned Words[] = {
        {"zh-TW", "透過", "通過 for a level passed", "UI/Preview/Acquisition/Cat/Invite"},
        {"zh-TW", "兌換碼", "序號"},
        {"zh-TW", "點選", "輕觸 or 點一下"},
        {"zh-TW", "窗口", "視窗"},
        {"zh-TW", "遊客", "訪客"},
        {"zh-TW", "身份", "身分"},
        {"zh-TW", "臺", "台"},
        {"zh-TW", "喂", "餵"},
        {"zh-TW", "王牌", "A牌"},
        {"zh-CN", "王牌", "A牌"},
        {"zh-TW", "拼布沼地", "拼布原野"},
        {"zh-TW", "貓爬架", "貓跳台"},
        {"zh-TW", "挎包", "斜背包"},
        {"zh-TW", "哪兒", "哪裡"},
        {"zh-TW", "這兒", "這裡"},
        {"zh-TW", "那兒", "那裡"},
        {"zh-TW", "一會兒", "一下"},
        {"zh-CN", "拼布沼地", "拼布原野"},
        {"es", "intorería", "taller de tintes: a tintorería cleans clothes"},
        {"fr", "einturerie", "atelier de teinture: a teinturerie cleans clothes"},
        {"pt", "inturaria", "oficina de tingimento: a tinturaria cleans clothes"},
        {"ko", "니다", "해요체 in every text the game says"},
        {"ko", "당신", "나, or no pronoun, for the player"},
        {"ko", "오브젝트", "시설"},
        {"ko", "젬", "보석"},
        {"ko", "실패 탁자", "실타래 탁자: a 실패 first reads as a failure"},
        {"ru", "премиум-ряд", "премиум-дорожка"},
        {"id", "jalur premium", "jalur istimewa"},
        {"vi", "tuyến cao cấp", "nhánh cao cấp"},
        {"th", "สิ่งอำนวยความสะดวก", "ของตกแต่ง"},
    };
    const std::vector<std::string> languages = Localization::Languages();
    for (const Shunned& shunned : Words) {
        const auto language = std::ranges::find(languages, shunned.Code, &Localization::CodeOf);
        ASSERT_NE(language, languages.end()) << shunned.Code;
        for (const std::string& term : Localization::TermsWithPrefix("")) {
            if (term == shunned.AllowedIn) continue;
            const std::string text = Localization::Get(term, *language);
            EXPECT_EQ(text.find(shunned.Word), std::string::npos)
                << shunned.Code << " " << term << " says " << shunned.Word << ", where its glossary says "
                << shunned.Instead << ": " << text;
        }
    }
}

/// The town's menu names a place as its sign does, or by a part of that name ("Cat bus" for "Cat bus stop"), in every
/// language. The codex's shortcut opens the book, not the library that holds it; the peddler's the trader at his
/// wagon.
TEST_F(SpeltOutContent, TheTownMenuNamesEachPlaceAsItsSignDoes) {
    const std::set<int> NamedOtherwise = {QuickMenuCatalog::Indices::CodexBook, QuickMenuCatalog::Indices::Peddler};
    int compared = 0;
    for (const std::string& language : Localization::Languages()) {
        for (const auto& [index, row] : GameDataContainer::QuickMenusByIndex()) {
            if (row.FocusTileObjectId <= 0 || NamedOtherwise.contains(index)) continue;
            const std::string menu = Localization::Get(row.NameKey, language);
            const std::string sign =
                Localization::Get(fmt::format("TileObject/{}/Name", row.FocusTileObjectId), language);
            const auto plain = [](std::string_view text) { return ReplaceAll(text, "\u00AD", ""); };
            EXPECT_TRUE(ContainsIgnoreCase(plain(sign), plain(menu)))
                << language << ": the menu says \"" << menu << "\" for \"" << sign << "\"";
            ++compared;
        }
    }
    EXPECT_GT(compared, 50);
}

/// The friends' and the invite screen's texts that speak of a player's id call it what the settings show it as, in
/// every language; the few invite texts that only some languages word with the id never say "uid" either. The share
/// text's own {[UID]} is the id itself, filled in by code.
TEST_F(SpeltOutContent, TheFriendsTextsNameAnIdAsTheSettingsShowIt) {
    struct Term {
        const char* Key;
        bool NamesTheId;
    };
    static const Term Terms[] = {
        {"UI/Friend/EmptyList", true},
        {"UI/Friend/TargetNotFound", true},
        {"UI/Friend/SearchInvalidInput", true},
        {"UI/Friend/SearchHint", true},
        {"UI/Friend/SearchPlaceholder", true},
        {"UI/Invite/MyUid", true},
        {"UI/Invite/MissionInvite1", true},
        {"UI/Invite/MissionInvite2", true},
        {"UI/Invite/MissionInvite3", true},
        {"UI/Invite/CopiedToClipboard", true},
        {"UI/Invite/ShareTemplate", true},
        {"UI/Invite/ReferralRewardHint", true},
        {"UI/Invite/ReferralPlaceholder", true},
        {"UI/Invite/ReferralUidHelp", true},
        {"UI/Invite/InvalidUid", true},
        {"UI/Invite/SelfReferralBlocked", true},
        {"UI/Invite/MissionEnterReferral", false},
        {"UI/Invite/AlreadyReferred", false},
    };
    for (const std::string& language : Localization::Languages()) {
        const std::string name = Localization::Get("UI/Setting/Account/UserId", language);
        ASSERT_FALSE(name.empty()) << language;
        for (const Term& term : Terms) {
            const std::string text = ReplaceAll(Localization::Get(term.Key, language), "{[UID]}", "");
            EXPECT_FALSE(ContainsIgnoreCase(text, "uid")) << language << " " << term.Key << " says uid: " << text;
            if (term.NamesTheId)
                EXPECT_TRUE(ContainsIgnoreCase(text, name))
                    << language << " " << term.Key << " does not say \"" << name << "\": " << text;
        }
    }
}

/// A bus's title carries its slot's number after the bus's name in every language, on the trip's window as on its
/// result's: "Cat Bus 2", "Back home: Cat Bus 2", never after a sentence.
TEST_F(SpeltOutContent, EveryNumberedBusTitleEndsWithTheBusAndItsNumber) {
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        const std::string bus = Localization::Get("UI/CatBus/Title");
        for (const char* title : {"UI/CatBus/Title", "UI/CatBus/Trip/Title", "UI/CatBus/Result/Title"}) {
            const std::string numbered =
                Localize("UI/CatBus/Trip/TitleNumbered", {{"TITLE", Localization::Get(title)}, {"NUMBER", 2}});
            const size_t number = numbered.rfind('2');
            ASSERT_NE(number, std::string::npos) << language << ": " << numbered;
            EXPECT_TRUE(Trim(numbered.substr(0, number)).ends_with(bus))
                << language << " " << title << ": " << numbered;
        }
    }
    Localization::SetLanguage(Localization::English);
}

/// Whether a label's `shows` names the term, whole or by a pattern such as "TileObject/*/Name".
bool ShowsTerm(const Label& label, std::string_view term) {
    for (const std::string& pattern : Split(label.Shows(), ' ')) {
        const size_t star = pattern.find('*');
        if (pattern == term || (star != std::string::npos && term.starts_with(pattern.substr(0, star)) &&
                                term.ends_with(pattern.substr(star + 1)) && term.size() >= pattern.size()))
            return true;
    }
    return false;
}

/// The line of each character of a label's text, from the top.
std::vector<int> LinesOf(const Label& label) {
    std::vector<int> lines;
    const auto& placed = label.Block().Layout().Characters;
    for (size_t i = 0; i + 1 < placed.size(); ++i) {
        lines.push_back(lines.empty() ? 0 : lines.back() + (placed[i].Pen.y < placed[i - 1].Pen.y - 1.0f ? 1 : 0));
    }
    return lines;
}

/// A Japanese line breaks between phrases, never where only the script changes: each of these words, once seen parted
/// so, stays on one line wherever a window shows its text, on a screen of 9:16 and one of 9:21. The support card joins
/// its texts into one.
TEST_F(SpeltOutContent, JapaneseKeepsEachPhraseOnOneLineOnBothScreens) {
    struct Whole {
        std::string_view Term;
        std::string_view Word;
    };
    static const Whole Words[] = {
        {"UI/Peddler/Guide/Sell", "買い取って"},                           // a compound verb
        {"UI/Peddler/Guide/Shop", "数時間ごとに"},                         // a word with its kana
        {"UI/CatBus/WindowDescription", "持ち帰った"},                     // a compound verb
        {"UI/CatBus/Guide/Flowers", "持ち帰った"},                         // a compound verb
        {"TileObject/1049/Name", "貝がらベッド"},                          // a noun in two scripts
        {"UI/LiveOpsEvent/6/Guide/Final", "貝がらベッド"},                 // a noun in two scripts
        {"UI/Setting/CustomerSupportMail/OrderIdNotice", "注文ID"},        // a noun with its Latin part
        {"UI/Setting/CustomerSupportMail/OrderIdArticleGuide", "注文ID"},  // a noun with its Latin part
        // The paragraph's last phrase, 受け取れます, is not left alone.
        {"UI/Promotion/Starter/Message", "いつでも受け取れます。"},
    };
    const std::string supportCard = "Art/UI/Prefab/Window/CustomerServiceWindow";
    Localization::SetLanguage("Japanese");
    std::map<std::string_view, int> laidOut;
    for (const char* screenSize : {"1080 1920", "1080 2520"}) {
        const auto screen = Make(R"(<Canvas active="false" size=")" + std::string(screenSize) + R"("/>)");
        for (const std::string& path : TemplatesMadeAlone()) {
            if (!path.starts_with(UIManager::TemplateFolder) && !path.starts_with("UI/")) continue;
            const auto made = Template::Load(path)->Instantiate(screen);
            if (!made) continue;
            for (const Handle<Label>& label : made->GetComponentsInChildren<Label>(Inactive::Include)) {
                const bool isSupportCard = path == supportCard && label->Object().Name() == "DescriptionText";
                for (const Whole& whole : Words) {
                    const bool isSupportText = whole.Term.starts_with("UI/Setting/CustomerSupportMail/");
                    if (isSupportCard != isSupportText) continue;
                    if (isSupportCard) {
                        label->SetText(CustomerSupportInquiryRunner::BuildInquiryDescription());
                    } else if (ShowsTerm(*label, whole.Term)) {
                        label->SetText(Localization::Get(whole.Term));
                    } else if (label->Term() != whole.Term) {
                        continue;
                    }
                    (UIRect::Of(*made) ? UIRect::Of(*made) : UIRect::Of(*screen))->RebuildLayout();
                    const UIRect* rect = UIRect::Of(label->Object());
                    if (!rect || rect->Width() <= 0) continue;
                    std::u32string text;
                    for (const StyledCharacter& character : Markup::Parse(label->Text(), 40).Characters)
                        text += character.CodePoint;
                    const std::u32string word = DecodeUtf8(whole.Word);
                    const size_t at = text.find(word);
                    ASSERT_NE(at, std::u32string::npos) << whole.Term << " no longer says " << whole.Word;
                    const std::vector<int> lines = LinesOf(*label);
                    EXPECT_EQ(lines.at(at), lines.at(at + word.size() - 1))
                        << screenSize << ": " << path << " " << label->Object().Path() << " parts " << whole.Word
                        << " of " << whole.Term << ": \"" << label->Text() << "\"";
                    ++laidOut[whole.Term];
                }
            }
        }
    }
    for (const Whole& whole : Words) EXPECT_GE(laidOut[whole.Term], 2) << whole.Term << " is shown by no window";
    Localization::SetLanguage(Localization::English);
}

/// Whether a text, in English, is a sentence: it ends as one does.
bool IsASentence(std::string_view english) {
    const std::string bare = std::regex_replace(std::string(english), std::regex(R"(<[^>]*>|\s+$)"), "");
    return bare.ends_with('.') || bare.ends_with('!') || bare.ends_with('?') || bare.ends_with("…");
}

/// A button's caption, or a ribbon's title.
bool IsCaptionOrRibbon(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
        if (at->GetComponent<Button>()) return true;
    }
    return object.Parent() && object.Parent()->Find("LeftTail");
}

/// A sentence is read in the body face, which in Thai keeps its letters' loops: every lesson of the puzzle, and every
/// text that is a sentence and takes two lines or more in some language on a screen of 9:16 or 9:21. Buttons' captions,
/// ribbons and titles of one line are drawn in the display face.
TEST_F(SpeltOutContent, EveryLessonAndEverySentenceOfTwoLinesIsDrawnInTheBodyFace) {
    struct Sentence {
        Handle<Label> Label;
        Handle<SceneObject> Window;
        std::string Term;
        bool SetByCode = false;
    };
    std::map<std::pair<std::string, std::string>, std::string> wrapped;
    std::map<std::pair<std::string, std::string>, FontRole> roles;
    for (const char* screenSize : {"1080 1920", "1080 2520"}) {
        const auto screen = Make(R"(<Canvas active="false" size=")" + std::string(screenSize) + R"("/>)");
        std::vector<Sentence> sentences;
        for (const std::string& path : TemplatesMadeAlone()) {
            const auto made = Template::Load(path)->Instantiate(screen);
            if (!made) continue;
            for (const Handle<Label>& label : made->GetComponentsInChildren<Label>(Inactive::Include)) {
                if (IsCaptionOrRibbon(label->Object())) continue;
                if (!label->Term().empty() && IsASentence(Localization::Get(label->Term(), Localization::English)))
                    sentences.push_back({label, made, label->Term()});
                if (label->Shows().empty()) continue;
                for (const std::string& term : Localization::TermsWithPrefix("")) {
                    if (ShowsTerm(*label, term) && IsASentence(Localization::Get(term, Localization::English)))
                        sentences.push_back({label, made, term, true});
                }
            }
        }
        for (const std::string& language : Localization::Languages()) {
            Localization::SetLanguage(language);
            UIRect::Of(*screen)->RebuildLayout();
            for (const Sentence& sentence : sentences) {
                if (sentence.SetByCode) {
                    sentence.Label->SetText(Localization::Get(sentence.Term));
                    (UIRect::Of(*sentence.Window) ? UIRect::Of(*sentence.Window) : UIRect::Of(*screen))
                        ->RebuildLayout();
                }
                const std::pair key{sentence.Label->Object().Path(), sentence.Term};
                roles[key] = sentence.Label->Block().Style().Role;
                const bool isLesson = sentence.Term.starts_with("UI/Coreplay/Tutorial/");
                if (isLesson || sentence.Label->Block().Layout().LineCount >= 2)
                    wrapped.emplace(
                        key, isLesson ? "a lesson"
                                      : fmt::format("{} lines in {} at {}", sentence.Label->Block().Layout().LineCount,
                                                    language, screenSize));
            }
        }
    }
    ASSERT_GT(wrapped.size(), 50u);
    for (const auto& [key, why] : wrapped) {
        EXPECT_EQ(roles.at(key), FontRole::Body)
            << key.first << " (" << key.second << ") is a sentence drawn in the display face: " << why;
    }
    Localization::SetLanguage(Localization::English);
}

/// Thai draws the first lesson's rule in its looped face.
TEST_F(SpeltOutContent, TheFirstLessonsRuleIsDrawnInThaisLoopedFace) {
    const auto screen = Make(R"(<Canvas active="false" size="1080 1920"/>)");
    const auto window = Template::Load("Art/UI/Prefab/Window/CoreTutorialWindow")->Instantiate(screen);
    ASSERT_TRUE(window);
    Localization::SetLanguage("Thai");
    UIRect::Of(*screen)->RebuildLayout();
    const auto labels = window->GetComponentsInChildren<Label>(Inactive::Include);
    const auto rule =
        std::ranges::find(labels, "RuleText", [](const Handle<Label>& label) { return label->Object().Name(); });
    ASSERT_NE(rule, labels.end());
    const std::u32string text = DecodeUtf8((*rule)->Text());
    const auto thai =
        std::ranges::find_if(text, [](char32_t letter) { return letter >= U'\u0E01' && letter <= U'\u0E5B'; });
    ASSERT_NE(thai, text.end());
    const Font* face = Font::For(*thai, "th", (*rule)->Block().Style().Role);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->Family(), "Waree");
    Localization::SetLanguage(Localization::English);
}

TEST_F(SpeltOutContent, CallersFillThePlaceholdersThatTheTextHas) {
    const std::regex call(R"re(^(?:Required\([^,]+,\s*|\()"([^"]+)",\s*\{(\{[^;]*?\})\}\s*\))re");
    for (const SourceFile& file : Sources()) {
        for (const std::string& statement : Between(file.Text, "Localize", ";")) {
            std::smatch match;
            if (!std::regex_search(statement, match, call)) continue;
            const Names given = Between(match.str(2), "{\"", "\"");
            for (const std::string& name : PlaceholdersOf(Localization::Get(match.str(1)))) {
                EXPECT_TRUE(given.contains(name)) << file.Name << " leaves " << name << " in " << match.str(1);
            }
        }
    }
}

/// A clip is named "part@what", as "behavior@sit_loop"; every skeleton lists its own as "clip NAME SECONDS". A town
/// object drawn by a skeleton idles and is used with these two unless it names its own, and no object is drawn so yet.
const Names UnusedDefaultClips = {"tile_object@idle_loop", "tile_object@action_loop"};

TEST_F(SpeltOutContent, EveryClipExists) {
    Names clips;
    for (const std::string& path : Resources::List("", ".skel")) {
        for (const std::string& line : Split(*Resources::Read(path, ".skel"), '\n')) {
            if (line.starts_with("clip ")) clips.insert(Split(line, ' ').at(1));
        }
    }
    ASSERT_FALSE(clips.empty());
    const std::regex clipName(R"([a-z_]+@[a-z0-9_]+)");
    for (const SourceFile& file : Sources()) {
        for (const std::string& literal : Between(file.Text, "\"", "\"")) {
            if (literal.size() < 60 && std::regex_match(literal, clipName) && !UnusedDefaultClips.contains(literal)) {
                EXPECT_TRUE(clips.contains(literal)) << file.Name << " names " << literal;
            }
        }
    }
}

/// What the code names by a whole path under one of the art's folders is there: a picture, or another resource. Sounds
/// have a test of their own, and these few are no resource.
const std::map<std::string, std::string_view, std::less<>> PathsOfNoResource = {
    {"Art/Sprite/UI/Codex", "the folder of the theme pictures that the build bakes"},
    {"Art/Audio/SoundCatalog", "the beginning of the sound catalog's pages"},
    {"WinStreak/Debug", "a heading of the debug panel"},
};

TEST_F(SpeltOutContent, EveryPictureThatTheCodeNamesExists) {
    const std::regex path(R"((Town|Cats|LiveOps|WinStreak|Puzzle|CatPlay|Art|Engine)/[A-Za-z0-9_/@.-]*[A-Za-z0-9])");
    const auto exists = [](const std::string& name) {
        for (const char* extension : {".svg", ".xml", ".skel", ".png", ".txt", ".csv", ".ogg", ".wav"}) {
            if (Resources::Find(name, extension)) return true;
        }
        return IsTerm(name) || !Resources::List(name + "/", "").empty() || Sprite::Load(name) != nullptr;
    };
    for (const SourceFile& file : Sources()) {
        if (!file.Name.starts_with("src/")) continue;
        for (const std::string& literal : Between(file.Text, "\"", "\"")) {
            const bool isSound =
                literal.find("/sfx_") != std::string::npos || literal.find("/bgm_") != std::string::npos;
            if (literal.size() < 120 && std::regex_match(literal, path) && !isSound &&
                !PathsOfNoResource.contains(literal)) {
                EXPECT_TRUE(exists(literal)) << file.Name << " names " << literal;
            }
        }
    }
}

TEST_F(SpeltOutContent, EverySoundExists) {
    const auto catalog = SoundCatalog::Load(SoundManager::SoundCatalogPath);
    const auto exists = [&](std::string_view root, std::string_view key) {
        return (catalog && catalog->TryGetEvent(key)) || AudioClip::Load(fmt::format("{}/{}", root, key));
    };
    const std::regex soundKey(R"((\w+/)*(sfx|bgm)_\w*[a-zA-Z0-9])");
    for (const SourceFile& file : Sources()) {
        // These two hold the old keys that stand for others.
        if (file.Name.ends_with("/SoundManager.cpp") || file.Name.ends_with("/UIButtonSound.cpp")) continue;
        for (const std::string& literal : Between(file.Text, "\"", "\"")) {
            if (literal.size() > 100 || !std::regex_match(literal, soundKey)) continue;
            const std::string_view key = SoundManager::ResolveSfxKey(literal);
            EXPECT_TRUE(key.empty() || exists(SoundManager::SfxRootPath, key) || exists(SoundManager::BgmRootPath, key))
                << file.Name << " names " << literal;
        }
    }
}

}  // namespace
}  // namespace qm
