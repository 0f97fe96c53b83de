#include "engine/text/TextLayout.h"

#include "engine/text/ShapedText.h"

#include <algorithm>

namespace qm {
namespace {

// In ems, the same for every font, so that a fallback never moves a line. They centre the capitals.
constexpr float Ascent = 0.96f;
constexpr float Descent = 0.26f;
/// The empty part of the first and last lines, which may stick out of the box.
constexpr float Leading = 0.22f;
/// Keeps a text on one line in a box that was made exactly as wide as it asked.
constexpr float Tolerance = 0.002f;
constexpr float ShrinkStep = 0.96f;

struct Line {
    size_t First = 0;
    size_t End = 0;
    /// Without trailing blanks.
    float Width = 0.0f;
    /// Of its largest character.
    float Scale = 0.0f;
    /// From the top of the text.
    float Baseline = 0.0f;
};

/// Lines at one width, in ems.
struct Paragraphs {
    std::vector<Line> Lines;
    Vec2 Size{};
    bool SplitsAWord = false;
};

/// Where the line that begins at `first` ends.
size_t FindLineEnd(const ShapedText& text, size_t first, float width, bool& splitsAWord) {
    float pen = 0.0f;
    for (size_t i = first; i < text.Count(); ++i) {
        if (text.IsNewline(i)) {
            return i + 1;
        }
        pen += text.Advance(i);
        if (pen <= width + Tolerance || i == first || text.IsBlank(i) || !text.StartsCluster(i)) {
            continue;
        }
        for (size_t end = i; end > first; --end) {
            if (text.CanBreakBefore(end)) {
                return end;
            }
        }
        splitsAWord = true;
        return i;
    }
    return text.Count();
}

void AddLine(Paragraphs& paragraphs, const ShapedText& text, size_t first, size_t end, float spacing) {
    Line line{first, end, 0.0f, first == end ? 1.0f : 0.0f};
    float pen = 0.0f;
    for (size_t i = first; i < end; ++i) {
        pen += text.Advance(i);
        line.Width = text.IsBlank(i) ? line.Width : pen;
        line.Scale = std::max(line.Scale, text[i].Scale);
    }
    line.Baseline = Ascent * line.Scale;
    if (!paragraphs.Lines.empty()) {
        const Line& above = paragraphs.Lines.back();
        line.Baseline = above.Baseline + (Descent * above.Scale + line.Baseline) * spacing;
    }
    paragraphs.Size = {std::max(paragraphs.Size.x, line.Width), line.Baseline + Descent * line.Scale};
    paragraphs.Lines.push_back(line);
}

Paragraphs BreakLines(const ShapedText& text, const TextFormat& format, float widthInEms) {
    Paragraphs paragraphs;
    size_t first = 0;
    while (first < text.Count()) {
        const size_t end = FindLineEnd(text, first, format.Wrap ? widthInEms : Infinity, paragraphs.SplitsAWord);
        AddLine(paragraphs, text, first, end, format.LineSpacing);
        first = end;
    }
    if (first == 0 || text.IsNewline(first - 1)) {
        AddLine(paragraphs, text, first, first, format.LineSpacing);
    }
    return paragraphs;
}

bool Fits(const Paragraphs& paragraphs, Vec2 roomInEms) {
    return !paragraphs.SplitsAWord && paragraphs.Size.x <= roomInEms.x + Tolerance &&
           paragraphs.Size.y - Leading <= roomInEms.y + Tolerance;
}

float Limit(float length) {
    return length > 0.0f ? length : Infinity;
}

/// How much of the spare room lies left of and above the text.
Vec2 AlignmentFactors(TextAlign align) {
    const int index = static_cast<int>(align);
    return Vec2(index % 3, index / 3) * 0.5f;
}

}  // namespace

TextLayout TextLayout::Arrange(const ShapedText& text, const TextFormat& format, const Rect& box) {
    const Vec2 room(Limit(box.Width()), Limit(box.Height()));
    const float smallest = format.Size * std::clamp(format.MinScale, 0.05f, 1.0f);
    float size = format.Size;
    Paragraphs paragraphs = BreakLines(text, format, room.x / size);
    while (size > smallest && !Fits(paragraphs, room / size)) {
        size = std::max(size * ShrinkStep, smallest);
        paragraphs = BreakLines(text, format, room.x / size);
    }

    const Vec2 align = AlignmentFactors(format.Align);
    const Vec2 extent = paragraphs.Size * size;
    const Vec2 corner = box.Min + (box.Size() - extent) * Vec2(align.x, 1 - align.y);
    TextLayout layout{size, Rect::FromSize(corner, extent), paragraphs.Lines.size(), {}};
    layout.Characters.reserve(text.Count() + 1);
    for (const Line& line : paragraphs.Lines) {
        Vec2 pen(box.Min.x + (box.Width() - line.Width * size) * align.x, layout.Bounds.Max.y - line.Baseline * size);
        const float em = line.Scale * size;
        const auto place = [&](float advance) {
            layout.Characters.push_back({pen, {pen - Vec2(0, Descent * em), pen + Vec2(advance, Ascent * em)}});
            pen.x += advance;
        };
        for (size_t i = line.First; i < line.End; ++i) {
            place(text.Advance(i) * size);
        }
        if (&line == &paragraphs.Lines.back()) {
            place(0.0f);
        }
    }
    return layout;
}

Vec2 TextLayout::Measure(const ShapedText& text, const TextFormat& format, float width) {
    return text.Count() == 0 ? Vec2(0.0f) : BreakLines(text, format, Limit(width) / format.Size).Size * format.Size;
}

}  // namespace qm
