/*
 * Turns a drawing file into recipes, one for each sprite of each variant. A sprite's attributes
 * are read first, along the chain of elements it may inherit from, because the palette found there
 * settles how many slots there are. Its drawing is then flattened once with every slot black, and
 * once more for each group of three slots with those lit. Each pass builds its variables afresh
 * from the slots, the look, the sheet and the variant, so a colour lit in one pass cannot linger
 * in the next.
 */
#include "bake/SpriteRecipe.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>

#include "bake/Flattener.h"

namespace qm {
namespace {

// Counts the sprite itself, so at most 15 links are followed. The limit also ends the walk when
// links lead back to themselves.
constexpr int MaxUseChain = 16;

/// A sprite's attributes: its own, else those of what it shows as a `<use>`, else those of its sheet.
class SpriteAttributes {
public:
    // A `<use>` outranks what it shows, and that outranks the sheet. `passed` gathers the names
    // set along the way, which a deeper target cannot replace: where a `<use>` sets `$fill` to red
    // and its target sets it to blue, the attributes see red.
    SpriteAttributes(const ArtElement& sprite, Variables variables, Flattener& flattener)
        : _variables(std::move(variables)), _chain{sprite} {
        const ArtElement root{sprite.Source, sprite.Source->Root()};
        // A root that is itself the sprite had its `set` taken by SheetVariables. Declaring it
        // again would put the sheet's values over the variant's.
        Variables passed = sprite.Node == root.Node ? Variables() : _variables.Declare(sprite);
        while (_chain.back().Is("use") && _chain.size() < MaxUseChain) {
            _chain.push_back(flattener.TargetOf(_chain.back(), _variables));
            const ArtElement& target = _chain.back();
            // The target's file may have defaults of its own. Passing the variables as their own
            // `kept` lets these fill gaps only, and they come before the target's `set` because it
            // may name them.
            _variables.Declare({target.Source, target.Source->Root()}, _variables);
            passed.FillFrom(_variables.Declare(target, passed));
        }
        _chain.push_back(root);
        // A sprite borrowed from another sheet keeps that sheet's box and units unless this one has its own.
        const ArtSource* lender = _chain[_chain.size() - 2].Source;
        // Where the lender is the sprite's own file, this merely repeats the root, which changes
        // no lookup.
        _chain.push_back({lender, lender->Root()});
    }

    // The first element of the chain that has the attribute wins, even if its value is empty.
    std::optional<std::string> Text(const char* name) const {
        for (const ArtElement& element : _chain) {
            if (const auto attribute = element.Node.attribute(name))
                return _variables.Expand(element, attribute.value());
        }
        return std::nullopt;
    }

    /// Empty when the attribute is absent or "auto".
    std::vector<float> Numbers(const char* name, std::initializer_list<size_t> counts) const {
        // Since the lookup stops at the first element that has the attribute, a sprite can write
        // "auto" to cancel a value of its sheet.
        const std::string text = Text(name).value_or("auto");
        if (text == "auto") return {};
        std::vector<float> numbers;
        for (const std::string& word : SplitWords(text)) {
            const char* end = word.data() + word.size();
            const auto result = std::from_chars(word.data(), end, numbers.emplace_back());
            // The number must reach the end of the word, so "12px" is refused. from_chars also
            // accepts "inf" and "nan", which the second test keeps out.
            if (result.ptr != end || !std::isfinite(numbers.back())) Reject(name);
        }
        if (std::ranges::find(counts, numbers.size()) == counts.end()) Reject(name);
        return numbers;
    }

    float Positive(const char* name, float fallback) const {
        const std::vector<float> numbers = Numbers(name, {1});
        if (!numbers.empty() && numbers[0] <= 0) Reject(name);
        return numbers.empty() ? fallback : numbers[0];
    }

    // Blames the sprite even where the attribute came from a target or the sheet, and shows the
    // text with its variables expanded.
    [[noreturn]] void Reject(const char* name) const {
        _chain.front().Fail(fmt::format("'{}' cannot be \"{}\"", name, Text(name).value_or("")));
    }

private:
    Variables _variables;
    std::vector<ArtElement> _chain;
};

std::optional<Rect> ReadBox(const SpriteAttributes& attributes, const char* name) {
    const std::vector<float> n = attributes.Numbers(name, {2, 4});
    if (n.empty()) return std::nullopt;
    // Two numbers are a size at the origin; four are x, y, width and height, so "8 4 32 16" spans
    // 8 to 40 across and 4 to 20 down.
    const Rect box = n.size() == 2 ? Rect{{0, 0}, {n[0], n[1]}} : Rect::FromSize({n[0], n[1]}, {n[2], n[3]});
    if (box.IsEmpty()) attributes.Reject(name);
    return box;
}

SpriteBorder ReadBorder(const SpriteAttributes& attributes) {
    const std::vector<float> n = attributes.Numbers("border", {1, 2, 4});
    if (n.empty()) return {};
    if (std::ranges::min(n) < 0) attributes.Reject("border");
    // The order is left, top, right, bottom, and a shorter list wraps round: "4 6" gives 4 to left
    // and right, and 6 to top and bottom.
    const auto side = [&](size_t index) { return n[index % n.size()]; };
    return {.Left = side(0), .Bottom = side(3), .Right = side(2), .Top = side(1)};
}

std::optional<Palette> ReadPalette(const SpriteAttributes& attributes) {
    std::vector<Color32> colors;
    for (const std::string& word : SplitWords(attributes.Text("palette").value_or(""))) {
        const auto color = Color::Parse(word);
        // The count is tested before the colour is added, so exactly MaxSlots colours fit.
        if (!color || colors.size() == Palette::MaxSlots) attributes.Reject("palette");
        colors.push_back(color->ToBytes());
    }
    if (colors.empty()) return std::nullopt;
    return Palette(colors, static_cast<int>(colors.size()));
}

/// Gives three slots from `firstLit` on the pure colours, and the others black.
Variables SlotValues(int slotCount, int firstLit) {
    constexpr const char* Primaries[] = {"#FF0000", "#00FF00", "#0000FF"};
    Variables slots;
    for (int slot = 0; slot < slotCount; ++slot) {
        // With 5 slots and a `firstLit` of 3, slots 3 and 4 turn red and green while 0 to 2 stay
        // black. A `firstLit` equal to the count lights none.
        const int channel = slot - firstLit;
        slots.Set(std::to_string(slot), channel >= 0 && channel < 3 ? Primaries[channel] : "#000000");
    }
    return slots;
}

/// Reads the sprites of one file, or of one of its variants.
class FamilyReader {
public:
    FamilyReader(ArtLibrary& library, const ArtSource& source, pugi::xml_node variant,
                 std::set<std::filesystem::path>& inputs)
        : _look(library.Look()),
          _root{&source, source.Root()},
          _variant{&source, variant},
          _flattener(library, inputs) {
        _prefix = source.ResourcePath();
        if (_root.Node.attribute("sheet").value() == std::string_view("folder")) {
            _prefix = std::filesystem::path(_prefix).parent_path().generic_string();
        }
        if (variant && !variant.attribute("id")) _variant.Fail("a variant needs an id");
        // NameOf reads the prefix as it stands, so this must follow the folder step. With a path
        // of "ui/buttons", a folder sheet and a variant "red", the prefix goes from "ui" to
        // "ui/red", and a sprite "ok" becomes "ui/red/ok".
        if (variant) _prefix = NameOf(variant);
    }

    void ReadInto(std::vector<SpriteRecipe>& recipes) {
        // A root with a viewBox is one sprite, named by the prefix alone; its children are not
        // read as sprites.
        if (_root.Node.attribute("viewBox")) return recipes.push_back(Read(_root, _prefix, "viewBox"));
        for (const pugi::xml_node node : _root.Node.children()) {
            if (node.type() != pugi::node_element || Flattener::DrawsNothingWhereItStands(node.name())) continue;
            const ArtElement sprite{_root.Source, node};
            if (!node.attribute("id")) sprite.Fail("a sprite of a sheet needs an id; a single sprite needs a viewBox");
            recipes.push_back(Read(sprite, NameOf(node), "box"));
        }
    }

private:
    std::string NameOf(pugi::xml_node node) const {
        return _prefix + (_prefix.empty() ? "" : "/") + node.attribute("id").value();
    }

    /// A variant's values win over the sheet's, and each may be written in terms of the look's colours and the slots.
    Variables SheetVariables(Variables values) const {
        if (_look) values.Declare({_look, _look->Root()});
        Variables withDefaults = values;
        withDefaults.Declare(_root);
        // The variant is expanded over the sheet's defaults so that it can name them, but only
        // what it sets itself is carried on.
        Variables chosen = withDefaults.Declare(_variant);
        Variables result = chosen;
        result.FillFrom(values);
        // The sheet is declared a second time because values are expanded when they are set. If it
        // sets `$edge` to `$fill-dark` and the variant changes `$fill`, only this pass derives the
        // edge from the new fill. The look and the slots must be filled in first, as the sheet may
        // name them.
        result.Declare(_root, chosen);
        return result;
    }

    SpriteRecipe Read(const ArtElement& sprite, std::string name, const char* boxAttribute) {
        // The palette is not known yet, so every possible slot gets a value here; otherwise a
        // `set` that names a slot would fail.
        const SpriteAttributes attributes(sprite, SheetVariables(SlotValues(Palette::MaxSlots, 0)), _flattener);
        SpriteRecipe recipe{
            .Name = std::move(name),
            .Origin = sprite.Source->Locate(sprite.Node),
            .Family = sprite.Source->ResourcePath() + "#" + _variant.Node.attribute("id").value(),
            .Unpainted = ReadPalette(attributes),
            .Box = ReadBox(attributes, boxAttribute),
            .Border = ReadBorder(attributes),
            .PixelsPerUnit = attributes.Positive("ppu", Sprite::DefaultPixelsPerUnit),
            .Scale = attributes.Positive("scale", 1),
            .Repeats = attributes.Text("repeat") == "true",
            .IsDrawnTogether = attributes.Text("together") == "true",
        };
        if (const auto pivot = attributes.Numbers("pivot", {2}); !pivot.empty()) recipe.Pivot = {pivot[0], pivot[1]};

        const int slotCount = recipe.Unpainted ? recipe.Unpainted->SlotCount() : 0;
        const auto draw = [&](int firstLit) {
            return _flattener.Flatten(sprite, SheetVariables(SlotValues(slotCount, firstLit)));
        };
        // Lighting from `slotCount` on leaves every slot black, which is the base that MapSlots
        // subtracts. Five slots then give two more drawings, from 0 and from 3, in the order in
        // which MapSlots counts them. Plain art has no slots and gets this one drawing.
        recipe.Drawing = draw(slotCount);
        for (int slot = 0; slot < slotCount; slot += 3) recipe.SlotDrawings.push_back(draw(slot));
        return recipe;
    }

    // Null when the library has no look.
    const ArtSource* _look;
    ArtElement _root;
    ArtElement _variant;
    Flattener _flattener;
    std::string _prefix;
};

}  // namespace

std::vector<SpriteRecipe> ReadRecipes(ArtLibrary& library, const std::filesystem::path& file,
                                      std::set<std::filesystem::path>& inputs) {
    const ArtSource& source = library.Open(file);
    inputs.insert(file);
    if (const ArtSource* look = library.Look()) inputs.insert(look->File());

    std::vector<SpriteRecipe> recipes;
    // A sheet with variants yields no sprites of its own: each variant reads the whole sheet
    // again, so 3 sprites and 2 variants make 6 recipes.
    if (!source.Root().child("variant")) FamilyReader(library, source, {}, inputs).ReadInto(recipes);
    for (const pugi::xml_node variant : source.Root().children("variant")) {
        FamilyReader(library, source, variant, inputs).ReadInto(recipes);
    }
    return recipes;
}

}  // namespace qm
