#include "engine/render/gl/Gpu.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "core/Error.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/gl/GpuTexture.h"
#include "engine/render/gl/StillPicture.h"
#include "engine/render/view/Quality.h"

namespace qm {
namespace {

/// Never destroyed: textures held by statics may be released at any point of the process's exit.
Gpu* instance = nullptr;

constexpr size_t TextureBudget = 48 << 20;
constexpr int64_t MaxIdlePictures = 1800;
/// While the textures take more than half their budget, one that nothing has drawn for this long goes sooner: the
/// town's pages under a window that covers the whole screen, such as the puzzle's, which would otherwise hold tens of
/// megabytes there for half a minute.
constexpr int64_t MaxIdlePicturesOverHalfBudget = 300;
/// How many levels of detail a texture drawn small may leave out. Halving further would mix neighbouring sprites.
constexpr int MaxSkippedLevels = 2;
/// How long a texture keeps detail that nothing shows; while the textures take more than their budget, a much shorter
/// while, as letting it go costs no reading of its pixels.
constexpr int64_t DetailHoldPictures = 300;
constexpr int64_t DetailHoldOverBudget = 4;
/// While the textures take more than their budget, a copy's finest levels go sooner than that from what it holds: the
/// pictures until its turn show its coarser levels as they were, and it is filled again should its detail come back.
constexpr int64_t DetailHoldAheadOverBudget = 2;
/// As in the fragment shader.
constexpr float LevelBias = -0.35f;
/// Rounding in the GPU's own choice of level must never make it want one that was left out.
constexpr float LevelMargin = 0.1f;
/// The software rasteriser keeps each scene that it has drawn, and what the scene drew with, the textures' storage and
/// all, until it takes that scene up again for another; it takes up the first of them that has finished. Empty scenes
/// queued one behind another take up one earlier scene each while those before them are still in flight; each beyond
/// the scenes that the rasteriser has already costs it one more, some 70 kB.
constexpr int EmptyScenes = 16;
/// A rectangle painted over in one colour hides what lies under it from the triangles before it when it is at least
/// so many pixels; smaller ones are not worth testing them against.
constexpr float LeastHoleArea = 1024;

constexpr const char* VertexShader = R"(
uniform vec4 view;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 cornerUv;
layout(location = 2) in vec4 cornerColor;
out vec2 uv;
out vec4 color;
void main() {
    uv = cornerUv;
    color = cornerColor;
    gl_Position = vec4((position - view.xy) * view.zw, 0.0, 1.0);
})";

// The bias keeps a sprite from being drawn with a mipmap that is coarser than the screen.
constexpr const char* FragmentShader = R"(
precision highp float;
uniform highp sampler2D picture;
uniform float grayscale;
uniform vec4 highlight;
uniform vec4 solid;
in vec2 uv;
in vec4 color;
out vec4 pixel;
void main() {
    pixel = color;
#ifdef TEXTURED
    pixel *= texture(picture, uv, -0.35);
#endif
#ifdef SOLID
    pixel *= solid;
#endif
#ifdef GRAY
    pixel.rgb = mix(pixel.rgb, vec3(dot(pixel.rgb, vec3(0.299, 0.587, 0.114))), grayscale);
#endif
#ifdef LIT
    // Lit up as if screened with the colour, and a rim of it where the picture ends within a few texels.
    vec2 reach = 4.0 / vec2(textureSize(picture, 0));
    float inside = min(min(texture(picture, uv + vec2(reach.x, 0.0), -0.35).a,
                           texture(picture, uv - vec2(reach.x, 0.0), -0.35).a),
                       min(texture(picture, uv + vec2(0.0, reach.y), -0.35).a,
                           texture(picture, uv - vec2(0.0, reach.y), -0.35).a));
    float rim = clamp(2.0 * (1.0 - inside), 0.0, 1.0);
    vec3 lit = pixel.rgb + (vec3(pixel.a) - pixel.rgb) * highlight.rgb * highlight.a;
    pixel.rgb = mix(lit, highlight.rgb * pixel.a, rim * highlight.a);
#endif
})";

void Attach(GLuint program, GLenum stage, const char* options, const char* body) {
    const GLuint shader = glCreateShader(stage);
    const std::array source{"#version 300 es\n", options, body};
    glShaderSource(shader, source.size(), source.data(), nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

void DescribeAttribute(GLuint location, GLint count, GLenum type, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

/// The levels of detail that the GPU would pick across a batch's triangles, before they are rounded to a level.
struct LevelRange {
    float Least = std::numeric_limits<float>::max();
    float Most = std::numeric_limits<float>::lowest();
    /// The least by length alone, which says what detail a copy keeps.
    float LeastByLength = std::numeric_limits<float>::max();
};

/// The GPU measures a pixel's step across the texture by its length, or by its longest side where it saves the work;
/// both are taken, so that a range holds whichever it does.
LevelRange LevelsOf(const DrawList& list, const DrawList::Batch& batch, Vec2 pixelsPerUnit, Vec2 texels) {
    const std::span<const Vertex> vertices = list.Vertices();
    const std::span<const VertexIndex> indices = list.Indices().subspan(batch.FirstIndex, batch.IndexCount);
    LevelRange range;
    for (size_t corner = 0; corner + 2 < indices.size(); corner += 3) {
        const Vertex& a = vertices[indices[corner]];
        const Vertex& b = vertices[indices[corner + 1]];
        const Vertex& c = vertices[indices[corner + 2]];
        const Vec2 across = (b.Position - a.Position) * pixelsPerUnit;
        const Vec2 up = (c.Position - a.Position) * pixelsPerUnit;
        const float area = across.x * up.y - across.y * up.x;
        if (std::abs(area) < 1e-3f) continue;
        const Vec2 uvAcross = (b.Uv - a.Uv) * texels;
        const Vec2 uvUp = (c.Uv - a.Uv) * texels;
        // The texels that a step of one pixel crosses, to the right and upwards; the GPU goes by the longer.
        const Vec2 right = (uvAcross * up.y - uvUp * across.y) / area;
        const Vec2 upwards = (uvUp * across.x - uvAcross * up.x) / area;
        const float length =
            0.5f * std::log2(std::max(std::max(glm::dot(right, right), glm::dot(upwards, upwards)), 1e-6f));
        const Vec2 longest = glm::max(glm::abs(right), glm::abs(upwards));
        const float side = std::log2(std::max(std::max(longest.x, longest.y), 1e-6f));
        range.LeastByLength = std::min(range.LeastByLength, length);
        range.Least = std::min({range.Least, length, side});
        range.Most = std::max({range.Most, length, side});
    }
    range.Least += LevelBias;
    range.Most += LevelBias;
    range.LeastByLength += LevelBias;
    return range;
}

/// The finest mipmap level that a batch samples: the one that the GPU picks for its most magnified triangle.
int FinestLevel(const LevelRange& range) {
    const float level = std::min(range.LeastByLength, 1e6f) - LevelMargin;
    // The nearest level, where up to a half is still the finest.
    return static_cast<int>(std::ceil(std::clamp(level - 0.5f, 0.f, static_cast<float>(MaxSkippedLevels))));
}

/// The one level of a copy that holds `levels` more below its finest, with `skipped` left out above it, that the GPU
/// would pick at every pixel of the batch; none where some pixels may go to another.
std::optional<int> OnlyLevel(LevelRange range, int skipped, int levels) {
    if (range.Least > range.Most) return std::nullopt;
    range.Least -= static_cast<float>(skipped);
    range.Most -= static_cast<float>(skipped);
    // A level reaches halfway to its neighbours; rounding in the GPU's own measure may move that a little.
    for (int level = 0; level < levels; ++level) {
        const float boundary = static_cast<float>(level) + 0.5f;
        if (range.Least - LevelMargin < boundary && boundary < range.Most + LevelMargin) return std::nullopt;
    }
    return std::clamp(static_cast<int>(std::floor(range.Least + 0.5f)), 0, levels);
}

/// Whether every pixel of a batch lies on the centre of a texel, one texel to a pixel, where filtering adds nothing.
bool IsTexelForPixel(const DrawList& list, const DrawList::Batch& batch, Vec2 pixelsPerUnit, Vec2 texels,
                     const Rect& view) {
    constexpr float Slack = 1.f / 1024;
    const std::span<const Vertex> vertices = list.Vertices();
    const std::span<const VertexIndex> indices = list.Indices().subspan(batch.FirstIndex, batch.IndexCount);
    if (indices.empty()) return false;
    const auto offset = [&](const Vertex& vertex) {
        return vertex.Uv * texels - (vertex.Position - view.Min) * pixelsPerUnit;
    };
    const Vec2 first = offset(vertices[indices[0]]);
    if (glm::any(glm::greaterThan(glm::abs(first - glm::round(first)), Vec2(Slack)))) return false;
    return std::ranges::all_of(indices, [&](VertexIndex index) {
        return glm::all(glm::lessThanEqual(glm::abs(offset(vertices[index]) - first), Vec2(Slack)));
    });
}

/// The pixels that a clip lets through, as the scissor takes them.
Rect ScissorPixels(const Rect& clip, const Rect& view, Vec2Int size) {
    const auto toPixels = [&](Vec2 point) {
        return Vec2(glm::round(glm::clamp((point - view.Min) / view.Size(), 0.f, 1.f) * Vec2(size)));
    };
    return {toPixels(clip.Min), toPixels(clip.Max)};
}

/// The box of a batch that is one upright rectangle, two triangles that fill it, in the list's units.
std::optional<Rect> UprightRectangle(const DrawList& list, const DrawList::Batch& batch) {
    if (batch.IndexCount != 6) return std::nullopt;
    const std::span<const Vertex> vertices = list.Vertices();
    const std::span<const VertexIndex> indices = list.Indices().subspan(batch.FirstIndex, 6);
    Rect box{vertices[indices[0]].Position, vertices[indices[0]].Position};
    for (VertexIndex index : indices) box = box.Including(vertices[index].Position);
    float area = 0;
    for (size_t corner = 0; corner < 6; corner += 3) {
        const Vec2 a = vertices[indices[corner]].Position;
        const Vec2 across = vertices[indices[corner + 1]].Position - a;
        const Vec2 up = vertices[indices[corner + 2]].Position - a;
        area += std::abs(across.x * up.y - across.y * up.x) / 2;
    }
    for (VertexIndex index : indices) {
        const Vec2 point = vertices[index].Position;
        if ((point.x != box.Min.x && point.x != box.Max.x) || (point.y != box.Min.y && point.y != box.Max.y)) {
            return std::nullopt;
        }
    }
    // Corners on the box's corners fill it when the two triangles do not overlap.
    const float boxArea = box.Width() * box.Height();
    if (box.IsEmpty() || std::abs(area - boxArea) > 1e-4f * boxArea) return std::nullopt;
    return box;
}

void SetScissor(const std::optional<Rect>& clip, const Rect& view, Vec2Int size) {
    if (!clip) return glDisable(GL_SCISSOR_TEST);
    const auto toPixels = [&](Vec2 point) {
        return Vec2Int(glm::round(glm::clamp((point - view.Min) / view.Size(), 0.f, 1.f) * Vec2(size)));
    };
    const Vec2Int corner = toPixels(clip->Min);
    const Vec2Int extent = glm::max(toPixels(clip->Max) - corner, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(corner.x, corner.y, extent.x, extent.y);
}

}  // namespace

void Gpu::Open(const GlWindow::Request& window) {
    if (instance) throw InvalidOperationError("The window must be opened before anything is drawn.");
    instance = new Gpu(window);
}

Gpu& Gpu::Instance() {
    if (!instance) Open({});
    return *instance;
}

bool Gpu::Exists() {
    return instance != nullptr;
}

int64_t Gpu::PictureCount() {
    return instance ? instance->_pictureCount : 0;
}

Gpu::Gpu(const GlWindow::Request& window)
    : _window(window),
      _flat(Link("#define GRAY\n")),
      _solid(Link("#define SOLID\n#define GRAY\n")),
      _textured(Link("#define TEXTURED\n")),
      _gray(Link("#define TEXTURED\n#define GRAY\n")),
      _lit(Link("#define TEXTURED\n#define GRAY\n#define LIT\n")) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    DescribeAttribute(0, 2, GL_FLOAT, offsetof(Vertex, Position));
    DescribeAttribute(1, 2, GL_FLOAT, offsetof(Vertex, Uv));
    DescribeAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, Color));

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

Gpu::Program Gpu::Link(const char* options) {
    const GLuint program = glCreateProgram();
    Attach(program, GL_VERTEX_SHADER, options, VertexShader);
    Attach(program, GL_FRAGMENT_SHADER, options, FragmentShader);
    glLinkProgram(program);

    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        std::array<char, 1024> log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        throw NotSupportedError(fmt::format("The graphics driver refused a shader: {}", log.data()));
    }
    return {program, glGetUniformLocation(program, "view"), glGetUniformLocation(program, "grayscale"),
            glGetUniformLocation(program, "highlight"), glGetUniformLocation(program, "solid")};
}

GpuTexture& Gpu::Resident(const Texture& texture, int finestLevel) {
    const int floor = std::min(Quality::Current().MipmapLimit, MaxSkippedLevels);
    finestLevel = texture.CanBeHalved() ? std::clamp(finestLevel, floor, MaxSkippedLevels) : 0;
    if (!texture._gpu) {
        texture._gpu = std::make_unique<GpuTexture>(texture._sampling);
        texture._gpu->SetSkippedLevels(finestLevel);
        texture._hasChanged = true;
        _residents.push_back(&texture);
    }
    if (finestLevel < texture._gpu->SkippedLevels()) {
        texture._gpu->SetSkippedLevels(finestLevel);
        texture._hasChanged = true;
    }
    // Detail let go ahead of its turn comes back as the copy was before.
    if (finestLevel < texture._gpu->SkippedLevels() + texture._gpu->LevelsLeftOutAhead()) texture._hasChanged = true;
    if (finestLevel <= texture._gpu->SkippedLevels()) {
        texture._detailShownAt = _pictureCount;
        texture._finestSinceDetail = MaxSkippedLevels;
    } else {
        texture._finestSinceDetail = std::min(texture._finestSinceDetail, finestLevel);
    }
    if (std::exchange(texture._hasChanged, false)) {
        texture.Upload(*texture._gpu);
        texture._revision = ++_uploads;
        _mostTextureBytes = std::max(_mostTextureBytes, TextureByteCount());
    }
    texture._lastPicture = _pictureCount;
    return *texture._gpu;
}

void Gpu::Release(const Texture& texture) {
    std::erase(_residents, &texture);
    texture._gpu.reset();
    _hasLetGo = true;
}

std::string Gpu::DeviceName() const {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void Gpu::Draw(const DrawList& list, const RenderTexture* target, const std::optional<Color>& background,
               StillPicture* still) {
    const Vec2Int size = target ? target->Size() : _window.PixelSize();
    const DrawList::StillPart& part = list.Still();
    // What lies under a rectangle that covers the whole view in full is left out.
    uint32_t firstShown = _takesShortcuts ? list.FirstShownBatch() : 0;
    if (firstShown > 0 && !Covers(list, list.Batches()[firstShown], size)) firstShown = 0;
    const bool keepsStill =
        still && _takesShortcuts && background && part.BatchCount > firstShown && !list.View().IsEmpty();
    // A texture that a camera draws into keeps its picture by itself while nothing in it moves.
    const bool isAllStill = keepsStill && target && part.BatchCount == list.Batches().size();
    if (keepsStill) {
        if (!isAllStill && (!still->_own || still->_own->Size() != size)) {
            still->_own = std::make_unique<RenderTexture>(size);
        }
        const RenderTexture& holder = isAllStill ? *target : *still->_own;
        if (!IsUpToDate(*still, list, holder, *background)) Redraw(*still, list, holder, *background);
        if (isAllStill) return;
    }

    if (target) {
        Resident(*target).BindForDrawing();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, size.x, size.y);
    // Premultiplied blending keeps an opaque picture opaque.
    if (target && background) target->_isOpaque = background->A >= 1;
    std::span<const DrawList::Batch> batches = list.Batches().subspan(keepsStill ? 0 : firstShown);
    if (keepsStill) {
        // Copied pixel for pixel, the still picture costs the rasteriser no shading, and covers whatever was there.
        Resident(*still->_own).CopyInto(target ? target->_gpu.get() : nullptr, size);
        batches = batches.subspan(part.BatchCount);
    } else if (background) {
        const auto [red, green, blue, alpha] = *background;
        glClearColor(red * alpha, green * alpha, blue * alpha, alpha);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!batches.empty() && !list.View().IsEmpty()) DrawBatches(list, batches, target, size);
}

bool Gpu::Covers(const DrawList& list, const DrawList::Batch& batch, Vec2Int size) const {
    const Texture* texture = batch.Texture;
    if (!texture || texture->IsOpaque() || IsDrawnSolid(batch) || !texture->_sampling.HasMipmaps) return true;
    // Art that the baker found opaque: its cell repeats its edges far enough for the finer levels alone.
    return LevelsOf(list, batch, Vec2(size) / list.View().Size(), Vec2(texture->Size())).Most <
           static_cast<float>(MaxSkippedLevels) + 0.5f;
}

bool Gpu::IsUpToDate(StillPicture& still, const DrawList& list, const RenderTexture& holder, const Color& background) {
    const DrawList::StillPart& part = list.Still();
    const auto sameItems = [](const auto& kept, auto items) {
        return kept.size() == items.size() && std::memcmp(kept.data(), items.data(), items.size_bytes()) == 0;
    };
    if (!still._isKeepable || still._holder != &holder || !holder._gpu || holder._revision != still._holderRevision ||
        still._view != list.View() || still._pixel != list.PixelSize() || still._background != background ||
        still._batches.size() != part.BatchCount ||
        !sameItems(still._vertices, list.Vertices().first(part.VertexCount)) ||
        !sameItems(still._indices, list.Indices().first(part.IndexCount))) {
        return false;
    }
    bool isUpToDate = true;
    for (size_t i = 0; i < part.BatchCount; ++i) {
        const DrawList::Batch& batch = list.Batches()[i];
        const StillPicture::DrawnBatch& drawn = still._batches[i];
        if (drawn.Texture != batch.Texture || drawn.Grayscale != batch.Grayscale || drawn.Clip != batch.Clip ||
            drawn.IndexCount != batch.IndexCount || drawn.Highlight != batch.Highlight) {
            return false;
        }
        // Its textures stay in use at the detail they were drawn at, as if the part had been drawn again.
        if (batch.Texture && !IsDrawnSolid(batch)) {
            Resident(*batch.Texture, drawn.FinestLevel);
            isUpToDate &= batch.Texture->_revision == drawn.Revision;
        }
    }
    return isUpToDate;
}

void Gpu::Redraw(StillPicture& still, const DrawList& list, const RenderTexture& holder, const Color& background) {
    const DrawList::StillPart& part = list.Still();
    const auto [red, green, blue, alpha] = background;
    Resident(holder).BindForDrawing();
    glViewport(0, 0, holder.Width(), holder.Height());
    glClearColor(red * alpha, green * alpha, blue * alpha, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    holder._isOpaque = background.A >= 1;
    const std::span<const DrawList::Batch> batches = list.Batches().first(part.BatchCount);
    DrawBatches(list, batches, &holder, holder.Size());

    still._holder = &holder;
    still._holderRevision = holder._revision;
    still._view = list.View();
    still._pixel = list.PixelSize();
    still._background = background;
    still._vertices.assign(list.Vertices().begin(), list.Vertices().begin() + part.VertexCount);
    still._indices.assign(list.Indices().begin(), list.Indices().begin() + part.IndexCount);
    still._batches.clear();
    // What another camera draws into a texture changes without a word, so a part that shows one is drawn every time.
    still._isKeepable = true;
    for (size_t i = 0; i < batches.size(); ++i) {
        const DrawList::Batch& batch = batches[i];
        still._isKeepable &= !dynamic_cast<const RenderTexture*>(batch.Texture);
        still._batches.push_back({batch.Texture, batch.Texture ? batch.Texture->_revision : 0, _finestLevels[i],
                                  batch.Grayscale, batch.Clip, batch.IndexCount, batch.Highlight});
    }
}

bool Gpu::LeaveOutHidden(const DrawList& list, std::span<const DrawList::Batch> batches, const Texture* target,
                         Vec2Int size) {
    const Rect& view = list.View();
    const Vec2 pixelsPerUnit = Vec2(size) / view.Size();
    const auto toPixels = [&](Vec2 point) { return (point - view.Min) * pixelsPerUnit; };
    // The whole pixels that a later call paints over in one opaque colour, unblended.
    _holes.clear();
    for (size_t i = 1; i < batches.size(); ++i) {
        const DrawList::Batch& batch = batches[i];
        if (!IsDrawnSolid(batch) || !batch.IsOpaque || (target && batch.Texture == target)) continue;
        const std::optional<Rect> box = UprightRectangle(list, batch);
        if (!box) continue;
        Rect pixels{glm::ceil(toPixels(box->Min)), glm::floor(toPixels(box->Max))};
        if (batch.Clip) pixels = pixels.Intersection(ScissorPixels(*batch.Clip, view, size));
        if (!pixels.IsEmpty() && pixels.Width() * pixels.Height() >= LeastHoleArea) _holes.push_back({i, pixels});
    }
    if (_holes.empty()) return false;

    // Only the overlay's pixels are its units, where a rectangle of one colour can be cut along whole pixels alike.
    const bool cutsRectangles = pixelsPerUnit == Vec2(1) && view.Min == Vec2(0);
    const std::span<const Vertex> vertices = list.Vertices();
    const auto baseIndex = static_cast<VertexIndex>(vertices.size());
    _shownIndices.clear();
    _shownRanges.clear();
    _addedVertices.clear();
    auto firstHole = _holes.begin();
    for (size_t i = 0; i < batches.size(); ++i) {
        const DrawList::Batch& batch = batches[i];
        while (firstHole != _holes.end() && firstHole->Batch <= i) ++firstHole;
        const auto start = static_cast<uint32_t>(_shownIndices.size());
        const std::span<const VertexIndex> indices = list.Indices().subspan(batch.FirstIndex, batch.IndexCount);
        const std::span<const Hole> later(firstHole, _holes.end());
        // Whether a triangle's pixels all lie in a hole, as their centres lie within its box.
        const auto isHidden = [&](Vec2 a, Vec2 b, Vec2 c) {
            const Vec2 low = glm::min(a, glm::min(b, c));
            const Vec2 high = glm::max(a, glm::max(b, c));
            return std::ranges::any_of(later, [&](const Hole& hole) {
                return glm::all(glm::greaterThanEqual(low, hole.Pixels.Min)) &&
                       glm::all(glm::lessThanEqual(high, hole.Pixels.Max));
            });
        };
        std::optional<Rect> rectangle;
        // One that is opaque is left whole, as the rasteriser drops what lies under each whole tile that it covers.
        if (cutsRectangles && !later.empty() && !batch.IsOpaque && (!batch.Texture || IsDrawnSolid(batch))) {
            rectangle = UprightRectangle(list, batch);
            const Color32 color = rectangle ? vertices[indices[0]].Color : Color32{};
            if (rectangle &&
                !std::ranges::all_of(indices, [&](VertexIndex index) { return vertices[index].Color == color; })) {
                rectangle.reset();
            }
        }
        const auto reaches = [&](const Rect& area) {
            return std::ranges::any_of(later, [&](const Hole& hole) { return area.Overlaps(hole.Pixels); });
        };
        if (rectangle && reaches(*rectangle)) {
            // A rectangle of one colour is cut along the edges of each hole that it reaches into, and drawn around
            // them; every cut runs along whole pixels or along its own edges, so it covers the pixels that it did.
            _pieces.assign(1, *rectangle);
            for (const Hole& hole : later) {
                for (size_t piece = _pieces.size(); piece-- > 0;) {
                    const Rect whole = _pieces[piece];
                    if (!whole.Overlaps(hole.Pixels)) continue;
                    const Rect inner = whole.Intersection(hole.Pixels);
                    _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(piece));
                    for (const Rect& part :
                         {Rect{whole.Min, {whole.Max.x, inner.Min.y}}, Rect{{whole.Min.x, inner.Max.y}, whole.Max},
                          Rect{{whole.Min.x, inner.Min.y}, {inner.Min.x, inner.Max.y}},
                          Rect{{inner.Max.x, inner.Min.y}, {whole.Max.x, inner.Max.y}}}) {
                        if (!part.IsEmpty()) _pieces.push_back(part);
                    }
                }
            }
            const Vertex& model = vertices[indices[0]];
            for (const Rect& piece : _pieces) {
                const auto first = baseIndex + static_cast<VertexIndex>(_addedVertices.size());
                for (const Vec2 corner :
                     {piece.Min, Vec2(piece.Max.x, piece.Min.y), piece.Max, Vec2(piece.Min.x, piece.Max.y)}) {
                    _addedVertices.push_back({corner, model.Uv, model.Color});
                }
                for (const VertexIndex corner : {0u, 1u, 2u, 0u, 2u, 3u}) _shownIndices.push_back(first + corner);
            }
        } else if (later.empty()) {
            _shownIndices.insert(_shownIndices.end(), indices.begin(), indices.end());
        } else {
            for (size_t corner = 0; corner + 2 < indices.size(); corner += 3) {
                if (isHidden(toPixels(vertices[indices[corner]].Position),
                             toPixels(vertices[indices[corner + 1]].Position),
                             toPixels(vertices[indices[corner + 2]].Position))) {
                    continue;
                }
                _shownIndices.insert(_shownIndices.end(), indices.begin() + corner, indices.begin() + corner + 3);
            }
        }
        _shownRanges.push_back({start, static_cast<uint32_t>(_shownIndices.size()) - start});
    }
    return true;
}

void Gpu::DrawBatches(const DrawList& list, std::span<const DrawList::Batch> batches, const Texture* target,
                      Vec2Int size) {
    // What a later call paints over in one opaque colour is not drawn at all: the rasteriser would shade it for
    // nothing wherever the call's triangles do not cover whole tiles of its own.
    const bool leavesOut = _takesShortcuts && LeaveOutHidden(list, batches, target, size);
    const std::span<const VertexIndex> shownIndices = leavesOut ? _shownIndices : list.Indices();
    if (leavesOut && !_addedVertices.empty()) {
        const size_t listBytes = list.Vertices().size_bytes();
        const size_t addedBytes = _addedVertices.size() * sizeof(Vertex);
        glBufferData(GL_ARRAY_BUFFER, listBytes + addedBytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, listBytes, list.Vertices().data());
        glBufferSubData(GL_ARRAY_BUFFER, listBytes, addedBytes, _addedVertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, list.Vertices().size_bytes(), list.Vertices().data(), GL_STREAM_DRAW);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, shownIndices.size_bytes(), shownIndices.data(), GL_STREAM_DRAW);

    const Rect& view = list.View();
    const Program* current = nullptr;
    bool isBlending = true;
    _finestLevels.assign(batches.size(), 0);
    for (size_t i = 0; i < batches.size(); ++i) {
        const DrawList::Batch& batch = batches[i];
        // A camera that sees its own picture would read what it writes.
        if (target && batch.Texture == target) continue;
        // In its one colour the texture need not be sampled, nor even kept.
        const bool isSolid = IsDrawnSolid(batch);
        if (batch.Texture && !isSolid) {
            const bool hasLevels = batch.Texture->_sampling.HasMipmaps;
            const LevelRange levels =
                hasLevels ? LevelsOf(list, batch, Vec2(size) / view.Size(), Vec2(batch.Texture->Size())) : LevelRange{};
            _finestLevels[i] = batch.Texture->CanBeHalved() ? FinestLevel(levels) : 0;
            GpuTexture& copy = Resident(*batch.Texture, _finestLevels[i]);
            copy.BindForSampling();
            // Choosing a level at each pixel costs the rasteriser a fifth of a textured pixel.
            if (!hasLevels) {
                copy.SampleNearest(_takesShortcuts && IsTexelForPixel(list, batch, Vec2(size) / view.Size(),
                                                                      Vec2(batch.Texture->Size()), view));
            } else {
                copy.SampleOnly(_takesShortcuts ? OnlyLevel(levels, copy.SkippedLevels(), copy.LevelCount())
                                                : std::nullopt);
            }
        }

        const Program& program = isSolid                 ? _solid
                                 : !batch.Texture        ? _flat
                                 : batch.Highlight.A > 0 ? _lit
                                 : batch.Grayscale > 0   ? _gray
                                                         : _textured;
        if (std::exchange(current, &program) != &program) {
            glUseProgram(program.Name);
            glUniform4f(program.View, view.Center().x, view.Center().y, 2 / view.Width(), 2 / view.Height());
        }
        if (program.Grayscale >= 0) glUniform1f(program.Grayscale, batch.Grayscale);
        if (program.Highlight >= 0) {
            const auto [red, green, blue, alpha] = batch.Highlight;
            glUniform4f(program.Highlight, red, green, blue, alpha);
        }
        if (program.Solid >= 0 && isSolid) {
            const auto [red, green, blue, alpha] = *batch.Solid;
            glUniform4f(program.Solid, red / 255.f, green / 255.f, blue / 255.f, alpha / 255.f);
        }
        // A pixel painted over in full costs less unblended, and the rasteriser then skips what it hides.
        if (std::exchange(isBlending, !batch.IsOpaque || !_takesShortcuts) != isBlending) {
            isBlending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        }
        const auto [firstIndex, indexCount] =
            leavesOut ? _shownRanges[i] : std::pair(batch.FirstIndex, batch.IndexCount);
        if (indexCount == 0) continue;
        SetScissor(batch.Clip, view, size);
        ++_drawCalls;
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(firstIndex * sizeof(VertexIndex)));
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
}

Bitmap Gpu::Read(const RenderTexture& texture) {
    Resident(texture).BindForDrawing();
    Bitmap pixels(texture.Width(), texture.Height());
    glReadPixels(0, 0, pixels.Width(), pixels.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.Pixels().data());
    return pixels;
}

size_t Gpu::StandingTextureByteCount() const {
    size_t total = 0;
    for (const Texture* texture : _residents) total += texture->_gpu->StandingByteCount();
    return total;
}

size_t Gpu::TextureByteCount() const {
    size_t total = 0;
    for (const Texture* texture : _residents) total += texture->_gpu->ByteCount();
    return total;
}

void Gpu::FinishPicture() {
    const bool limitChanged = _mipmapLimit != Quality::Current().MipmapLimit;
    _mipmapLimit = Quality::Current().MipmapLimit;
    size_t total = StandingTextureByteCount();
    // Each copy made anew costs a frame some time, so one a picture sheds detail. Of those that wait their turn, the
    // largest lets its finest levels go at once, keeping what the pictures show until then.
    bool hasShedDetail = false;
    const Texture* largestWaiting = nullptr;
    int largestWaitingCount = 0;
    std::ranges::sort(_residents, {}, &Texture::_lastPicture);
    std::erase_if(_residents, [&](const Texture* texture) {
        GpuTexture& copy = *texture->_gpu;
        const int64_t idle = _pictureCount - texture->_lastPicture;
        const bool isUnwanted = limitChanged || idle > MaxIdlePictures || (idle > 0 && total > TextureBudget) ||
                                (idle > MaxIdlePicturesOverHalfBudget && total > TextureBudget / 2);
        if (isUnwanted && texture->CanReload()) {
            total -= copy.StandingByteCount();
            texture->_gpu.reset();
            _hasLetGo = true;
            return true;
        }
        // Detail that the pictures since have not shown is let go from the copy itself, its page left unread.
        const int64_t unseen = _pictureCount - texture->_detailShownAt;
        const bool isDue = unseen >= DetailHoldPictures || (total > TextureBudget && unseen >= DetailHoldOverBudget);
        const bool hasUnseenDetail =
            idle == 0 && texture->CanBeHalved() && texture->_finestSinceDetail > copy.SkippedLevels();
        const bool isDueToShed = hasUnseenDetail && isDue;
        const bool mayGoAhead =
            hasUnseenDetail && (isDue || (total > TextureBudget && unseen >= DetailHoldAheadOverBudget));
        if (mayGoAhead && (hasShedDetail || !isDueToShed)) {
            if (copy.LevelsLeftOutAhead() == 0 &&
                (!largestWaiting || copy.StandingByteCount() > largestWaiting->_gpu->StandingByteCount())) {
                largestWaiting = texture;
                largestWaitingCount = texture->_finestSinceDetail - copy.SkippedLevels();
            }
        }
        if (isDueToShed && !hasShedDetail) {
            total -= copy.StandingByteCount();
            if (copy.LeaveOut(texture->_finestSinceDetail - copy.SkippedLevels())) {
                texture->_revision = ++_uploads;
                _hasLetGo = true;
            }
            total += copy.StandingByteCount();
            texture->_detailShownAt = _pictureCount;
            texture->_finestSinceDetail = MaxSkippedLevels;
            hasShedDetail = true;
        }
        return false;
    });
    if (largestWaiting && largestWaiting->_gpu->LeaveOutAhead(largestWaitingCount)) _hasLetGo = true;
    if (std::exchange(_hasLetGo, false)) EmptyEarlierScenes();
    _lastDrawCalls = std::exchange(_drawCalls, 0);
    ++_pictureCount;
}

void Gpu::EmptyEarlierScenes() {
    // A scene that was taken up only while many were in flight, as while pages load, would otherwise hold textures let
    // go long since, as many megabytes as they took, until so many are in flight again. Scenes of nothing, each put in
    // the queue behind the picture's own while it is still being drawn, take up one earlier scene after another.
    if (_emptyFramebuffer == 0) {
        glGenTextures(1, &_emptyTexture);
        glBindTexture(GL_TEXTURE_2D, _emptyTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &_emptyFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _emptyFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _emptyTexture, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _emptyFramebuffer);
    for (int scene = 0; scene < EmptyScenes; ++scene) {
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace qm
