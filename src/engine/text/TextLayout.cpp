#include "engine/text/TextLayout.h"

#include "engine/text/ShapedText.h"

#include <algorithm>

#include <unicode/uchar.h>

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
/// The part of its size that a text gives up to keep to fewer lines.
constexpr float FewerLinesShare = 0.88f;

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
    /// A paragraph's last word stands alone under a line of several, and the word before it cannot join it.
    bool LeavesAnOrphan = false;
};

struct Range {
    size_t First = 0;
    size_t End = 0;
};

/// Where the last word of a line begins, past its trailing blanks; its first character when it holds one word.
size_t LastWordOf(const ShapedText& text, Range line) {
    size_t end = line.End;
    while (end > line.First && (text.IsBlank(end - 1) || text.IsNewline(end - 1))) --end;
    for (size_t i = end; i > line.First + 1; --i) {
        if (text.CanBreakBefore(i - 1)) return i - 1;
    }
    return line.First;
}

/// Without trailing blanks.
float WidthOf(const ShapedText& text, Range line) {
    float pen = 0.0f;
    float width = 0.0f;
    for (size_t i = line.First; i < line.End; ++i) {
        pen += text.Advance(i);
        if (!text.IsBlank(i) && !text.IsNewline(i)) width = pen;
    }
    return width;
}

/// The room of the hyphen that a line breaking in front of `end` writes.
float HyphenAt(const ShapedText& text, size_t end) {
    return end > 0 && end < text.Count() && text.IsSoftHyphen(end - 1) ? text.HyphenAdvance(end - 1) : 0.0f;
}

/// Thai's dictionary words are short: a last line narrower than this part of the line above reads as a word alone.
constexpr float ShortestThaiTail = 0.34f;
/// A name's first word stands alone on its line only if it is at least this part of the width of the words after it.
constexpr float ShortestLoneFirstWord = 0.34f;

/// Moves the word in front of a paragraph's lonely last word down to it, where the two fit and the line above keeps
/// two words or more; returns false where the word is left alone under a line of several. In a script written without
/// spaces the first of a paragraph's two lines may keep one phrase, which reads whole with its particles. A short name
/// (three words on two lines) is no running text: it breaks before its second word where the two after it fit and
/// the first is not a short word left hanging ("Boîte | aux lettres"), else before its last ("A cat | Constantinople"),
/// and never shrinks for it. The part of a word after its soft hyphen is never alone. A Thai last line takes words
/// from the line above until it is no short tail, where they fit.
bool MendOrphan(const ShapedText& text, std::vector<Range>& lines, size_t last, float width, bool aboveIsFirst) {
    Range& above = lines[last - 1];
    Range& below = lines[last];
    // The end of a word broken at its soft hyphen is no word alone.
    if (text.IsSoftHyphen(below.First - 1)) return true;
    const auto moveOne = [&](bool mustMove) {
        const size_t moved = LastWordOf(text, above);
        // A line of one word above leaves no word alone under a line of several.
        if (moved == above.First) return true;
        const bool keepsOne = LastWordOf(text, {above.First, moved}) == above.First;
        const bool isName = aboveIsFirst && keepsOne && text.IsBlank(moved - 1);
        const float rest = WidthOf(text, {moved, below.End});
        if (isName) {
            if (rest <= width + Tolerance && WidthOf(text, {above.First, moved}) >= rest * ShortestLoneFirstWord) {
                above.End = moved;
                below.First = moved;
            }
            return true;
        }
        if ((keepsOne && !(aboveIsFirst && !text.IsBlank(moved - 1))) || rest > width + Tolerance) return !mustMove;
        above.End = moved;
        below.First = moved;
        return true;
    };
    if (LastWordOf(text, below) == below.First && !moveOne(true)) return false;
    if (!text.IsThai(below.First)) return true;
    for (size_t tries = 0; tries < 3 && WidthOf(text, below) < WidthOf(text, above) * ShortestThaiTail; ++tries) {
        const size_t before = below.First;
        moveOne(false);
        if (below.First == before) break;
    }
    return true;
}

/// Whether a break in front of `end` would follow a hyphen that joins a part of one or two letters to its word, as in
/// "e-mail" or "virá-la": such a part never stands alone at a line's end or start.
bool PartsAShortPiece(const ShapedText& text, size_t end) {
    if (end < 2 || end >= text.Count()) return false;
    const char32_t mark = text[end - 1].CodePoint;
    if (mark != U'-' && mark != U'\u2010') return false;
    const auto lettersFrom = [&](size_t at, int step) {
        size_t count = 0;
        for (size_t i = at; i < text.Count() && u_isalpha(text[i].CodePoint); i += step) ++count;
        return count;
    };
    return std::min(lettersFrom(end - 2, -1), lettersFrom(end, 1)) < 3;
}

size_t CountClusters(const ShapedText& text, size_t first, size_t end) {
    size_t count = 0;
    for (size_t i = first; i < end; ++i) count += text.StartsCluster(i) ? 1 : 0;
    return count;
}

/// Where a word too long for its line is split, at `end` or a little before it: neither piece is a single letter
/// (ラベンダーのし|げみ, not ラベンダーのしげ|み), where the word is long enough to spare one.
size_t SplitPoint(const ShapedText& text, size_t first, size_t end) {
    size_t wordEnd = end + 1;
    while (wordEnd < text.Count() && !text.CanBreakBefore(wordEnd) && !text.IsBlank(wordEnd) &&
           !text.IsNewline(wordEnd))
        ++wordEnd;
    if (CountClusters(text, end, wordEnd) >= 2) return end;
    for (size_t earlier = end - 1; earlier > first; --earlier) {
        if (!text.StartsCluster(earlier)) continue;
        return CountClusters(text, first, earlier) >= 2 ? earlier : end;
    }
    return end;
}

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
            const float hyphen = HyphenAt(text, end);
            if (text.CanBreakBefore(end) && !PartsAShortPiece(text, end) &&
                (hyphen == 0 || WidthOf(text, {first, end}) + hyphen <= width + Tolerance)) {
                return end;
            }
        }
        splitsAWord = true;
        return SplitPoint(text, first, i);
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
    if (end > first) line.Width += HyphenAt(text, end);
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
    const float width = format.Wrap ? widthInEms : Infinity;
    std::vector<Range> lines;
    size_t first = 0;
    size_t paragraphStart = 0;
    while (first < text.Count()) {
        const size_t end = FindLineEnd(text, first, width, paragraphs.SplitsAWord);
        lines.push_back({first, end});
        const bool endsParagraph = end == text.Count() || text.IsNewline(end - 1);
        if (endsParagraph && lines.size() - paragraphStart >= 2 &&
            !MendOrphan(text, lines, lines.size() - 1, width, lines.size() - paragraphStart == 2)) {
            paragraphs.LeavesAnOrphan = true;
        }
        if (endsParagraph) paragraphStart = lines.size();
        first = end;
    }
    if (first == 0 || text.IsNewline(first - 1)) lines.push_back({first, first});
    for (const Range& line : lines) AddLine(paragraphs, text, line.First, line.End, format.LineSpacing);
    return paragraphs;
}

bool KeepsTo(const Paragraphs& paragraphs, Vec2 roomInEms) {
    return paragraphs.Size.x <= roomInEms.x + Tolerance && paragraphs.Size.y - Leading <= roomInEms.y + Tolerance;
}

bool FitsIn(const Paragraphs& paragraphs, Vec2 roomInEms) {
    return !paragraphs.SplitsAWord && !paragraphs.LeavesAnOrphan && KeepsTo(paragraphs, roomInEms);
}

float Limit(float length) {
    return length > 0.0f ? length : Infinity;
}

/// How much of the spare room lies left of and above the text.
Vec2 AlignmentFactors(TextAlign align) {
    const int index = static_cast<int>(align);
    return Vec2(index % 3, index / 3) * 0.5f;
}

/// A wrapped text keeps to fewer lines where that costs it little of its size: "Se connecter" on one line reads better
/// than on two at a size hardly larger, and a card's three lines that two hold at nearly the same size read better on
/// two than with a short line left in the middle.
void KeepToFewerLines(const ShapedText& text, const TextFormat& format, Vec2 room, float smallest, float& size,
                      Paragraphs& paragraphs) {
    if (!format.Wrap || paragraphs.Lines.size() < 2) return;
    // Not below that share of its style's size either, so that it reads as large as its neighbours.
    const float least = std::max({size * FewerLinesShare, format.Size * FewerLinesShare, smallest});
    for (float fewer = size * ShrinkStep; fewer >= least; fewer *= ShrinkStep) {
        Paragraphs lines = BreakLines(text, format, room.x / fewer);
        if (lines.Lines.size() < paragraphs.Lines.size() && FitsIn(lines, room / fewer)) {
            size = fewer;
            paragraphs = std::move(lines);
            return;
        }
    }
}

float SmallestSize(const TextFormat& format) {
    return std::max(format.Size * std::clamp(format.MinScale, 0.05f, 1.0f), std::min(format.Floor, format.Size));
}

}  // namespace

TextLayout TextLayout::Arrange(const ShapedText& text, const TextFormat& format, const Rect& box) {
    const Vec2 room(Limit(box.Width()), Limit(box.Height()));
    const float smallest = SmallestSize(format);
    float size = format.Size;
    Paragraphs paragraphs = BreakLines(text, format, room.x / size);
    // The largest size at which the only fault is a last word alone, and its lines.
    float wholeSize = 0.0f;
    Paragraphs whole;
    while (size > smallest && !FitsIn(paragraphs, room / size)) {
        if (wholeSize == 0.0f && !paragraphs.SplitsAWord && KeepsTo(paragraphs, room / size)) {
            wholeSize = size;
            whole = paragraphs;
        }
        size = std::max(size * ShrinkStep, smallest);
        paragraphs = BreakLines(text, format, room.x / size);
    }
    // A last word alone is worth shrinking for only while that costs the text little of its size: further down, it
    // would read small beside its neighbours, so it keeps that size and the word.
    if (wholeSize > 0.0f && size < wholeSize * FewerLinesShare) {
        size = wholeSize;
        paragraphs = std::move(whole);
    }
    // Where no size above the floor wraps it well, shrinking does not mend a last word alone: it keeps the largest
    // size at which it stays in its box whole.
    if (!FitsIn(paragraphs, room / size) && !paragraphs.SplitsAWord) {
        for (float larger = format.Size; larger > size; larger = std::max(larger * ShrinkStep, size)) {
            Paragraphs lines = BreakLines(text, format, room.x / larger);
            if (!lines.SplitsAWord && KeepsTo(lines, room / larger)) {
                size = larger;
                paragraphs = std::move(lines);
                break;
            }
        }
    }

    if (FitsIn(paragraphs, room / size)) KeepToFewerLines(text, format, room, smallest, size, paragraphs);

    const Vec2 align = AlignmentFactors(format.Align);
    const Vec2 extent = paragraphs.Size * size;
    const Vec2 corner = box.Min + (box.Size() - extent) * Vec2(align.x, 1 - align.y);
    TextLayout layout{
        size, Rect::FromSize(corner, extent), paragraphs.Lines.size(), FitsIn(paragraphs, room / size), {}};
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
        if (const float hyphen = line.End > line.First ? HyphenAt(text, line.End) : 0.0f; hyphen > 0) {
            layout.Characters.back().Cell.Max.x += hyphen * size;
            layout.Hyphens.push_back(line.End - 1);
        }
        if (&line == &paragraphs.Lines.back()) {
            place(0.0f);
        }
    }
    return layout;
}

Vec2 TextLayout::Measure(const ShapedText& text, const TextFormat& format, float width) {
    if (text.Count() == 0) return Vec2(0.0f);
    // As tall as the lines that it will be drawn on, fewer where it keeps to fewer.
    const Vec2 room(Limit(width), Infinity);
    float size = format.Size;
    Paragraphs paragraphs = BreakLines(text, format, room.x / size);
    if (FitsIn(paragraphs, room / size)) KeepToFewerLines(text, format, room, SmallestSize(format), size, paragraphs);
    return paragraphs.Size * size;
}

}  // namespace qm
