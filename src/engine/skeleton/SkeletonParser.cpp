/*
 * Builds the skeleton data in one pass from top to bottom. ReadFile pairs a statement with the
 * indented ones after it, ReadStatement picks the reader by keyword, and an include runs ReadFile
 * again on the same state. Bones, slots and bases are looked up as they are met, so they must be
 * declared above their use, while sprites, dyes and attachment names are added on first mention.
 * Mistakes leave as exceptions, so half-read data is not returned.
 */
#include "engine/skeleton/SkeletonParser.h"

#include "core/Error.h"
#include "engine/skeleton/ClipParser.h"
#include "engine/skeleton/SkeletonLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace qm {
namespace {

// Gives the name's index and appends the name if it is new. Nothing is removed or moved, so
// indices handed out earlier stay valid.
int Intern(std::vector<std::string>& names, std::string_view name) {
    const auto index = std::ranges::find(names, name) - names.begin();
    if (index == std::ssize(names)) {
        names.emplace_back(name);
    }
    return int(index);
}

Vec2 ReadPoint(SkeletonLine& line) {
    // The braces matter: they read x before y, while the arguments of a call in parentheses have
    // no fixed order.
    return Vec2{line.Number(), line.Number()};
}

Vec2 ReadScale(SkeletonLine& line) {
    const float x = line.Number();
    // One number scales both ways: "scale 2" gives (2, 2) and "scale 2 3" gives (2, 3).
    return Vec2{x, line.AcceptNumber().value_or(x)};
}

class SkeletonParser {
public:
    explicit SkeletonParser(const SkeletonSource& source) : _source(source) {}

    // Moves the data out at the end, so a parser is good for one file and its includes.
    SkeletonData Parse(std::string_view path) && {
        // The statements are views into this text, so it has to live until ReadFile returns.
        const auto text = _source(path);
        if (!text) {
            throw NotFoundError(fmt::format("There is no skeleton '{}'", path));
        }
        ReadFile(path, *text);
        return std::move(_data);
    }

private:
    using Block = std::span<SkeletonLine>;

    void ReadFile(std::string_view path, std::string_view text) {
        // Noted before the statements are read, so that a file that includes itself, directly or
        // through another, fails instead of recursing without end.
        _files.emplace_back(path);
        auto lines = SkeletonLine::Split(path, text);
        for (auto line = lines.begin(); line != lines.end();) {
            // The block runs up to the next unindented statement. The first statement of a file
            // heads a block even if it is indented itself.
            const auto next = std::find_if_not(line + 1, lines.end(), std::mem_fn(&SkeletonLine::IsIndented));
            ReadStatement(*line, Block(line + 1, next));
            // Readers take the words they know, and a word left over is an error here. This also
            // catches clauses in the wrong order.
            line->ExpectEnd();
            line = next;
        }
    }

    // Styles are read like skins and poses like clips, but they go to lists that stay in the
    // parser and are not part of the result.
    void ReadStatement(SkeletonLine& line, Block block) {
        if (line.Accept("skin")) {
            _data.Skins.push_back(ReadSkin(line, block));
        } else if (line.Accept("style")) {
            _styles.push_back(ReadSkin(line, block));
        } else if (line.Accept("clip")) {
            _data.Animations.push_back(ReadClip(line, block));
        } else if (line.Accept("pose")) {
            _poses.push_back(ReadClip(line, block));
        } else if (block.empty()) {
            ReadDeclaration(line);
        } else {
            // The error names the first indented line, not the statement above it.
            block.front().Fail("only a skin, style, clip or pose has lines under it");
        }
    }

    void ReadDeclaration(SkeletonLine& line) {
        const std::string_view keyword = line.Word("a statement");
        if (keyword == "bone") {
            ReadBone(line);
        } else if (keyword == "slot") {
            ReadSlot(line);
        } else if (keyword == "art") {
            // Holds for the pictures read from here on, also across includes: after "art ui" the
            // sprite "head" becomes "ui/head".
            _artFolder = fmt::format("{}/", line.Word("the sprites' folder"));
        } else if (keyword == "unit") {
            _data.PixelsPerUnit = ReadPositive(line);
        } else if (keyword == "mix") {
            _data.DefaultMix = line.Number();
        } else if (keyword == "include") {
            ReadInclude(line);
        } else {
            line.Fail(fmt::format("unknown statement '{}'", keyword));
        }
    }

    // The included statements take effect at this point, as if they stood here. `path` is a view
    // into the including file's text, which its own ReadFile call keeps alive.
    void ReadInclude(SkeletonLine& line) {
        const std::string_view path = line.Word("the file");
        const auto text = _source(path);
        if (!text || std::ranges::count(_files, path) > 0) {
            line.Fail(fmt::format("'{}' is missing or already included", path));
        }
        ReadFile(path, *text);
    }

    void ReadBone(SkeletonLine& line) {
        BoneData bone;
        bone.Name = line.Word("the bone's name");
        // The setup pose holds 7 numbers for each bone and then 3 for each slot. With 2 bones,
        // slot 0 starts at number 14; a bone added later would shift it.
        if (_data.FindBone(bone.Name) || !_data.Slots.empty() || !_data.Animations.empty() || !_poses.empty()) {
            line.Fail("bones have different names and come before slots and clips");
        }
        // The clauses are optional but have a fixed order: on, at, rotate, scale, reach. The bone
        // is not in the list yet, so it cannot name itself, and a parent has a lower index than
        // its children.
        if (line.Accept("on")) {
            bone.Parent = ReadBoneName(line);
        }
        const Vec2 position = line.Accept("at") ? ReadPoint(line) : Vec2{0, 0};
        const float rotation = line.Accept("rotate") ? line.Number() : 0;
        const Vec2 scale = line.Accept("scale") ? ReadScale(line) : Vec2{1, 1};
        if (line.Accept("reach")) {
            bone.ReachesFor = ReadBoneName(line);
            bone.Reach = ReadPositive(line);
        }
        _data.Bones.push_back(std::move(bone));
        _data.SetupPose.insert(_data.SetupPose.end(), {position.x, position.y, rotation, scale.x, scale.y, 0, 0});
    }

    void ReadSlot(SkeletonLine& line) {
        const std::string_view name = line.Word("the slot's name");
        if (_data.FindSlot(name)) {
            line.Fail(fmt::format("there is already a slot '{}'", name));
        }
        // Without "on" the slot sits on the bone of its own name, and it is an error if there is
        // none.
        const int bone = line.Accept("on") ? ReadBoneName(line) : BoneNamed(line, name);
        // Slots get layers 0, 1, 2 and so on in the order of the file, so a later slot starts out
        // in front of the earlier ones.
        const auto layer = static_cast<float>(_data.Slots.size());
        _data.Slots.push_back({std::string(name), bone});
        _data.SetupPose.insert(_data.SetupPose.end(), {1, SkeletonData::MainAttachment, layer});
    }

    // Bases are laid over each other in the order they are named, so the last one wins, and the
    // skin's own lines then go on top.
    Skin ReadSkin(SkeletonLine& line, Block block) {
        Skin skin;
        skin.Name = line.Word("the skin's name");
        // Skins and styles share their names, because "from" searches both lists.
        RequireNewName(line, skin.Name, _data.Skins, _styles);
        if (line.Accept("from")) {
            do {
                skin.Add(ReadBase(line, _data.Skins, _styles));
            } while (!line.AtEnd());
        }
        for (SkeletonLine& entry : block) {
            if (entry.Accept("dye")) {
                ReadDyes(entry, skin);
            } else if (entry.Accept("scale")) {
                const std::vector<int> slots = ReadSlotNames(entry);
                const Vec2 scale = ReadScale(entry);
                for (const int slot : slots) {
                    // Replaces what the bases gave, whereas bases multiply: two of them with
                    // scales 2 and 3 make 6, but a line here with 2 makes it 2.
                    skin.SlotScales[slot] = scale;
                }
            } else {
                ReadAttachment(entry, skin);
            }
            entry.ExpectEnd();
        }
        return skin;
    }

    // Reads pairs of names and colour up to the end of the statement. Names joined by commas,
    // without spaces, share the colour.
    void ReadDyes(SkeletonLine& line, Skin& skin) {
        do {
            const std::string_view names = line.Word("a dye");
            const std::string_view text = line.Word("a colour");
            const auto color = Color::Parse(text);
            if (!color) {
                line.Fail(fmt::format("'{}' is not a colour", text));
            }
            for (const std::string_view name : SplitWords(names, ",")) {
                skin.Dyes[Intern(_data.DyeNames, name)] = *color;
            }
        } while (!line.AtEnd());
    }

    void ReadAttachment(SkeletonLine& line, Skin& skin) {
        const std::vector<int> slots = ReadSlotNames(line);
        // Words split at blanks, so "=" needs space round it. "head = face" sets the attachment
        // "main" of the slot, and "head angry = frown" sets "angry".
        const std::string_view name = line.Peek() == "=" ? "main" : line.Word("the attachment's name");
        if (!line.Accept("=")) {
            line.Fail("'=' must come before the pictures");
        }
        // Read once and shared by the listed slots. Nothing after "=" makes an empty attachment,
        // which still takes the place of an inherited one.
        const auto attachment = std::make_shared<Attachment>();
        while (!line.AtEnd()) {
            attachment->push_back(ReadPicture(line));
        }
        for (const int slot : slots) {
            skin.Attachments[{slot, Intern(_data.AttachmentNames, name)}] = attachment;
        }
    }

    std::vector<int> ReadSlotNames(SkeletonLine& line) const {
        std::vector<int> slots;
        for (const std::string_view name : SplitWords(line.Word("a slot"), ",")) {
            const auto slot = _data.FindSlot(name);
            if (!slot) {
                line.Fail(fmt::format("there is no slot '{}'", name));
            }
            slots.push_back(*slot);
        }
        return slots;
    }

    // "hair:dark|base" is the sprite "hair" with the dyes "dark" and "base" in order of
    // preference. Without a colon the sprite is the whole word and the dye list stays empty.
    // Clauses after the word belong to this picture; the next other word starts a new one.
    AttachmentPicture ReadPicture(SkeletonLine& line) {
        const std::string_view word = line.Word("a sprite");
        const std::string_view sprite = word.substr(0, word.find(':'));
        AttachmentPicture picture;
        picture.Sprite = Intern(_data.SpritePaths, _artFolder + std::string(sprite));
        for (const std::string_view dye : SplitWords(word.substr(sprite.size()), ":|")) {
            picture.Dyes.push_back(Intern(_data.DyeNames, dye));
        }
        picture.Offset = line.Accept("at") ? ReadPoint(line) : Vec2{0, 0};
        picture.Rotation = line.Accept("rotate") ? line.Number() : 0;
        picture.Scale = line.Accept("scale") ? ReadScale(line) : Vec2{1, 1};
        return picture;
    }

    AnimationClip ReadClip(SkeletonLine& line, Block block) {
        AnimationClip clip;
        clip.Name = line.Word("the clip's name");
        RequireNewName(line, clip.Name, _data.Animations, _poses);
        // A word that is not a number stays untaken, so "clip idle from walk" has length 0 and
        // goes on with "from".
        clip.Duration = line.AcceptNumber().value_or(0);
        if (clip.Duration < 0) {
            line.Fail("a clip's length cannot be negative");
        }
        ClipParser parser(_data, clip);
        // Bases come before the clip's own lines. After "from" at least one name is required.
        if (line.Accept("from")) {
            do {
                parser.Inherit(ReadBase(line, _data.Animations, _poses));
            } while (!line.AtEnd());
        }
        for (SkeletonLine& entry : block) {
            parser.Read(entry);
        }
        return clip;
    }

    // The pointer leads into one of the two lists and holds until that list grows.
    template <class T>
    static const T* FindIn(std::string_view name, const std::vector<T>& listed, const std::vector<T>& unlisted) {
        for (const auto* items : {&listed, &unlisted}) {
            if (const auto found = std::ranges::find(*items, name, &T::Name); found != items->end()) {
                return &*found;
            }
        }
        return nullptr;
    }

    // The skin or clip being read is added to its list after its reader returns. It therefore
    // cannot be its own base, and the reference stays valid while it is used.
    template <class T>
    static const T& ReadBase(SkeletonLine& line, const std::vector<T>& listed, const std::vector<T>& unlisted) {
        const std::string_view name = line.Word("a name");
        const T* base = FindIn(name, listed, unlisted);
        if (!base) {
            line.Fail(fmt::format("'{}' is not defined above", name));
        }
        return *base;
    }

    template <class T>
    static void RequireNewName(const SkeletonLine& line, std::string_view name, const std::vector<T>& listed,
                               const std::vector<T>& unlisted) {
        if (FindIn(name, listed, unlisted)) {
            line.Fail(fmt::format("'{}' is defined twice", name));
        }
    }

    static float ReadPositive(SkeletonLine& line) {
        const float value = line.Number();
        if (value <= 0) {
            line.Fail("the number must be above 0");
        }
        return value;
    }

    int ReadBoneName(SkeletonLine& line) const { return BoneNamed(line, line.Word("a bone")); }

    int BoneNamed(const SkeletonLine& line, std::string_view name) const {
        const auto bone = _data.FindBone(name);
        if (!bone) {
            line.Fail(fmt::format("there is no bone '{}' above", name));
        }
        return *bone;
    }

    // Held by reference, so the source must outlive the parser; ParseSkeleton keeps both within
    // one call.
    const SkeletonSource& _source;
    SkeletonData _data;
    // Copies, because the path of an include points into text that is gone once the including file
    // is done.
    std::vector<std::string> _files;
    std::string _artFolder;
    /// Skins and clips that exist only to be built on.
    std::vector<Skin> _styles;
    std::vector<AnimationClip> _poses;
};

}  // namespace

SkeletonData ParseSkeleton(std::string_view path, const SkeletonSource& source) {
    return SkeletonParser(source).Parse(path);
}

}  // namespace qm
