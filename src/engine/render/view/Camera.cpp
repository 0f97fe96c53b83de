/*
 * Keeps the list of enabled cameras and converts between the pixels of a camera's target and the
 * world. The conversions go through viewport points, and both directions rest on WorldRect, which
 * follows from the object's position, the orthographic size and the target's shape. The drawing
 * itself is left to Display.
 */
#include "engine/render/view/Camera.h"

#include <algorithm>

#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/text/Strings.h"
#include "engine/render/gl/StillPicture.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"

namespace qm {
namespace {

// Keeps the view from shrinking to nothing, since WorldToViewportPoint divides by its size.
constexpr float MinOrthographicSize = 1e-3f;

// Plain pointers that own nothing: OnDisable has to take a camera out before it is destroyed.
ProcessState<std::vector<Camera*>> enabledCameras;

}  // namespace

QM_COMPONENT(Camera);

Handle<Camera> Camera::Main() {
    const auto found = std::ranges::find_if(*enabledCameras, &Camera::_isMain);
    return found == enabledCameras->end() ? nullptr : *found;
}

std::vector<Handle<Camera>> Camera::All() {
    return {enabledCameras->begin(), enabledCameras->end()};
}

void Camera::Bind(Fields& fields) {
    fields.Value("_orthographicSize", _orthographicSize);
    fields.Value("_cullingMask", _cullingMask, Layers::ParseMask);
    fields.Value("_depth", _depth);
    fields.Value("_main", _isMain);
    fields.Value("_clears", _clears);
    fields.Value("_backgroundColor", _backgroundColor);
    fields.Value("_targetTexture", _target);
    fields.Value("_stillThrough", _stillThrough);
}

// Defined here because the header only declares StillPicture, and destroying the unique_ptr needs
// the whole type.
Camera::Camera() = default;
Camera::~Camera() = default;

StillPicture* Camera::Still() const {
    // The picture is made when first asked for and freed on the first call after the limit is
    // taken away.
    if (!_stillThrough) {
        _still.reset();
    } else if (!_still) {
        _still = std::make_unique<StillPicture>();
    }
    return _still.get();
}

void Camera::OnEnable() {
    enabledCameras->push_back(this);
}

void Camera::OnDisable() {
    std::erase(*enabledCameras, this);
}

Vec2Int Camera::PixelSize() const {
    return _target ? _target->Size() : Screen::Size();
}

float Camera::Aspect() const {
    // As floats, since whole numbers would make 540 / 960 zero.
    const Vec2 size = PixelSize();
    return size.x / size.y;
}

Rect Camera::WorldRect() const {
    // An orthographic size of 5 on a 540 by 960 target shows 10 units upwards and 5.625 across.
    const float height = 2 * std::max(_orthographicSize, MinOrthographicSize);
    return Rect::FromCenter(Object().Position(), {height * Aspect(), height});
}

Vec2 Camera::ScreenToWorldPoint(Vec2 point) const {
    return ViewportToWorldPoint(point / Vec2(PixelSize()));
}

Vec2 Camera::WorldToScreenPoint(Vec2 point) const {
    return WorldToViewportPoint(point) * Vec2(PixelSize());
}

Vec2 Camera::ViewportToWorldPoint(Vec2 point) const {
    const Rect view = WorldRect();
    return view.Min + point * view.Size();
}

Vec2 Camera::WorldToViewportPoint(Vec2 point) const {
    const Rect view = WorldRect();
    return (point - view.Min) / view.Size();
}

void Camera::Render() {
    Display::DrawIntoTexture(*this);
}

void ParseField(std::string_view text, SortLimit& limit) {
    const std::vector<std::string> words = Split(text, ' ', {.Trim = true, .SkipEmpty = true});
    if (words.empty() || words.size() > 2) throw FormatError("expected a sorting layer, perhaps followed by an order");
    ParseField(words[0], limit.Layer);
    // A layer alone means all of it, so "Ground" gets the highest order there is, while "Default
    // 9" stops at 9.
    limit.Order = INT32_MAX;
    if (words.size() == 2) ParseField(words[1], limit.Order);
}

}  // namespace qm
