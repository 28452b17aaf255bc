/*
 * Writes the world's picture down as a flat list of commands, then replays that list on an SDL
 * renderer only when it differs from the one last shown. RecordFrame fills frame_ with the clear,
 * the sorted sprites and particles, then the canvases; Draw compares it with shown_ and swaps the
 * two after drawing. In play, the leading commands that hold still can be replaced by a copy of
 * layer_. On a resting screen the replay goes into kept_ instead, and may be limited to the
 * rectangle that changed. Both shortcuts compare commands as raw bytes, and both distrust textures
 * made since the last frame.
 */
#include "engine/backends/sdl/SdlPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/Ambient.h"
#include "engine/Camera.h"
#include "engine/ImmediateUi.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace Engine {

namespace {

// Adding 0.5 before the cut to an integer rounds to the nearest step: 0.5 gives 128, and 1 gives
// 255.5, which is cut to 255.
Uint8 Channel(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Alpha is multiplied before rounding, so a colour at 0.5 inside a group at 0.5 comes out as 64.
SDL_Color Tint(Color c, float alpha = 1) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

// RectTransform::ScreenRect gives x, y as the top-left corner on screen (y down).
SDL_FRect Box(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

// A pivot's y counts up from the bottom edge while the box's y runs down: pivot (0.5, 0) in the
// box {10, 20, 100, 40} is the point (60, 60).
SDL_FPoint PivotOf(const SDL_FRect& box, Vec2 pivot) {
    return {box.x + pivot.x * box.w, box.y + (1.f - pivot.y) * box.h};
}

// Turns in one plane simply add up, so the sum along the parents is the angle on screen.
float WorldRotation(const GameObject& object) {
    float degrees = 0;
    for (const GameObject* o = &object; o; o = o->parent()) degrees += o->transform.localRotation;
    return degrees;
}

// The search starts at the parent, so an object's own Canvas does not count. A nested canvas is
// reached by the walk from its outermost one; collecting it as well would draw it twice.
bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

// Rectangles that do not meet give an empty one at a's corner, so a nested clip that misses its
// parent lets nothing through.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
    return out;
}

// Rounds outwards, so a partly covered pixel belongs to the result: x 1.2 with width 3.5 ends at
// 4.7 and becomes 1 to 5, width 4. A negative size becomes 0.
SDL_Rect Enclosing(const SDL_FRect& r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    const int x1 = int(std::ceil(r.x + r.w)), y1 = int(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The fraction of a box that a horizontal (from the left) or vertical (from the bottom) fill shows.
SDL_FRect FilledPart(SDL_FRect box, Image::FillMethod method, float amount) {
    // A vertical fill keeps the bottom edge in place: y 100 and height 80 at 0.25 become y 160 and
    // height 20. Other methods leave the box as it is.
    if (method == Image::FillMethod::Horizontal) box.w *= amount;
    if (method == Image::FillMethod::Vertical) {
        box.y += box.h * (1.f - amount);
        box.h *= amount;
    }
    return box;
}

}  // namespace

// ---- placement ------------------------------------------------------------------

SdlPainter::Placement SdlPainter::Placement::RotationAbout(SDL_FPoint pivot, float degrees) {
    // Counter-clockwise on screen with y pointing down.
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    Placement p;
    p.a = cs, p.b = sn, p.c = -sn, p.d = cs;
    // The shift is chosen so that the pivot maps to itself. A quarter turn about (10, 20) has a =
    // 0, b = 1, c = -1, d = 0, so tx = -10 and ty = 30, and (10, 20) lands on (10, 20) again.
    p.tx = pivot.x - (p.a * pivot.x + p.b * pivot.y);
    p.ty = pivot.y - (p.c * pivot.x + p.d * pivot.y);
    p.degrees = degrees;
    return p;
}

// The result applies inner first and this placement after it. DrawUi relies on that order: a child
// turns about its pivot in the unturned layout, and the turn of its parents is then laid over it.
// The angles may be added because placements only turn and shift.
SdlPainter::Placement SdlPainter::Placement::Then(const Placement& inner) const {
    Placement p;
    p.a = a * inner.a + b * inner.c;
    p.b = a * inner.b + b * inner.d;
    p.c = c * inner.a + d * inner.c;
    p.d = c * inner.b + d * inner.d;
    p.tx = a * inner.tx + b * inner.ty + tx;
    p.ty = c * inner.tx + d * inner.ty + ty;
    p.degrees = degrees + inner.degrees;
    return p;
}

// ---- frame --------------------------------------------------------------------------

SdlPainter::SdlPainter(SDL_Renderer* renderer)
    : renderer_(renderer), images_(renderer), texts_(renderer), overlay_(renderer) {}

// Both textures belong to the renderer, which must still exist at this point.
SdlPainter::~SdlPainter() {
    if (kept_) SDL_DestroyTexture(kept_);
    if (layer_) SDL_DestroyTexture(layer_);
}

// Rebuilds frame_ from nothing. Draw may call this twice for one frame, so each list filled here
// is emptied first; otherwise items and scales would be noted twice.
void SdlPainter::RecordFrame(World& world) {
    screenWidth_ = world.screenWidth();
    screenHeight_ = world.screenHeight();
    images_.SetScreen(screenWidth_, screenHeight_);
    clipped_ = false;
    frame_.clear();
    scalesNow_.clear();

    Camera* camera = Camera::main(world);
    // Commands are value-initialised, so the fields a kind does not use are the same in each
    // frame. The comparisons work on raw bytes and would see changes that are not there if
    // leftovers stayed in them.
    Command clear{};
    clear.kind = Command::Clear;
    // Without a camera the background is black and the sprites and particles are left out, but the
    // canvases are still drawn.
    clear.tint = camera ? Tint(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
    clear.target = {0, 0, float(screenWidth_), float(screenHeight_)};
    Record(clear);

    // The walk only gathers pointers; drawing waits until they are sorted. The pointers hold for
    // this recording alone, so the lists start empty each time.
    worldItems_.clear();
    canvases_.clear();
    world.ForEachActive([this](GameObject& object) {
        for (const auto& component : object.components()) {
            if (!component->enabled() || component->destroyPending_) continue;
            Component* c = component.get();
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
                if (!sprite->sprite.empty() && sprite->color.a > 0)
                    worldItems_.push_back({sprite->sortingOrder, sprite, false});
            } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
                if (!particles->particles().empty())
                    worldItems_.push_back({particles->sortingOrder, particles, true});
            } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                if (!HasCanvasAbove(object)) canvases_.push_back(canvas);
            }
        }
    });

    if (camera) DrawWorld(world, *camera);
    // The sort is stable: canvases with the same order keep the order of the walk, so they do not
    // swap places from one frame to the next.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases_) DrawCanvas(world, *canvas);
}

// Records the frame only to learn which pictures it asks for, has those drawn, and throws the
// commands away. shown_ is not touched, so the next Draw still compares with what is really on
// screen.
void SdlPainter::DrawAhead(World& world) {
    images_.BeginCollecting();
    RecordFrame(world);
    images_.DrawAhead(world.images());
    frame_.clear();
}

// Returns whether the frame was drawn; false means the one on screen still holds. Presenting is
// left to the caller, who has to heed presentsPart_ and presentedPart_: after a partial frame only
// that rectangle of the back buffer is up to date.
bool SdlPainter::Draw(World& world, bool force) {
    // Pictures the frame needs that are not made yet are drawn all at once, then the
    // frame is written down again with them.
    images_.BeginCollecting();
    RecordFrame(world);
    // The first recording lacks the pictures that were just made, so the commands are written
    // again with their textures. When nothing was missing, the first recording stands.
    if (images_.EndCollecting(world.images())) RecordFrame(world);

    // The count of textures made is part of the comparison: a new texture can get the address of a
    // freed one, and then equal command bytes would show a different picture.
    frame_.texturesMade = images_.made() + texts_.made();
    // The overlay's triangles are not in frame_, so the comparison cannot tell whether they
    // changed. While an overlay shows, each frame is drawn.
    const ImDrawData* overlay = world.immediateUi().DrawData();
    const bool overlayShown = overlay && overlay->CmdListsCount > 0;
    const bool same = !force && !overlayShown && frame_ == shown_;
    if (!same) {
        // A change on a screen left alone and still for a while (a clock's tick) goes
        // through the kept picture, so that the next one is drawn only where it falls;
        // frames in play are drawn straight to the screen: the first frame into the kept
        // texture costs several whole frames with software GL.
        const bool resting = Ambient::Away(world) && stillSince_ >= 0 &&
                             world.time().unscaledTime - stillSince_ >= kRestingSeconds;
        // A forced frame stays away from the kept texture and is drawn whole, straight to the
        // window.
        const bool kept = resting && !force && PrepareKept();
        SDL_Rect dirty{};
        // The first change after play finds no valid kept picture, so it is drawn whole into
        // kept_. A later change on the same resting screen can then be limited to its rectangle.
        const bool partial = kept && Changed(dirty);
        if (kept) SDL_SetRenderTarget(renderer_, kept_);
        lastDrawn_ = {};
        if (kept) {
            Replay(partial ? &dirty : nullptr);
            // Textures made while resting go unchecked against the layer: it is dropped.
            layerCommands_.clear();
            steadyFrames_ = 0;
        } else {
            DrawOverLayer();
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        lastDrawnPixels_ = partial ? long(dirty.w) * long(dirty.h) : long(screenWidth_) * long(screenHeight_);
        // A frame drawn straight to the window leaves an older picture in kept_, so it may not
        // serve as the base of a partial frame until it has been drawn whole again.
        keptValid_ = kept;
        // Where the window can show a part of the back buffer, a tick copies only its
        // rectangle: copying and presenting the whole picture is most of a tick's cost
        // with software GL.
        presentsPart_ = partial && canPresentPart_ && !overlayShown;
        // The rectangle can be empty: commands may differ while nothing within the screen does. In
        // that case nothing is replayed or copied.
        presentedPart_ = presentsPart_ ? dirty : SDL_Rect{0, 0, 0, 0};
        if (kept) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderSetClipRect(renderer_, nullptr);
            const SDL_Rect whole{0, 0, screenWidth_, screenHeight_};
            const SDL_Rect copied = presentsPart_ ? dirty : whole;
            if (copied.w > 0 && copied.h > 0) {
                SDL_RenderCopy(renderer_, kept_, presentsPart_ ? &dirty : nullptr,
                               presentsPart_ ? &dirty : nullptr);
                Count({float(copied.x), float(copied.y), float(copied.w), float(copied.h)}, whole);
            }
        }
        // Developer overlays above everything, with the world's pictures where they ask.
        overlay_.Draw(world.immediateUi(), [&](const std::string& name, int pixels) {
            return images_.Get(world.images(), name, pixels, pixels);
        });
        // shown_ now describes what is on screen. The old lists land in frame_, where the next
        // recording clears and refills them.
        std::swap(frame_, shown_);
    }
    // Rest is counted from the first repeated frame, and -1 means the last frame changed. With a
    // change at 10.0 s and the first repeat at 10.1 s, kRestingSeconds runs from 10.1.
    if (!same)
        stillSince_ = -1;
    else if (stillSince_ < 0)
        stillSince_ = world.time().unscaledTime;
    // Swapped on unchanged frames too, since Moving compares with the frame just before, whether
    // or not that one was drawn.
    std::swap(scalesBefore_, scalesNow_);
    images_.EndFrame(world.time().unscaledTime);
    texts_.EndFrame(world.time().unscaledTime);
    return !same;
}

// Tests the cheap count first, then sizes, then bytes. Empty lists skip memcmp, because their data
// pointer may be null.
bool SdlPainter::Frame::operator==(const Frame& other) const {
    const auto bytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
    };
    return texturesMade == other.texturesMade && bytes(commands, other.commands) &&
           bytes(indices, other.indices) && bytes(vertices, other.vertices);
}

// Only records the change; Replay applies it. The rectangle travels in the source field, and null
// records the end of clipping.
void SdlPainter::SetClip(const SDL_Rect* clip) {
    Command c{};
    c.kind = clip ? Command::Clip : Command::NoClip;
    if (clip) c.source = *clip;
    Record(c);
}

// Works only while kept_ holds the frame on screen, so it returns false after a frame drawn
// straight to the window. The buffer needs pitch bytes for each row of the kept texture. Overlays
// are missing from the result, as they are drawn on the window after the copy.
bool SdlPainter::ReadShown(void* argb, int pitch) {
    if (!kept_ || !keptValid_) return false;
    SDL_SetRenderTarget(renderer_, kept_);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb, pitch) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return read;
}

// After a partial frame the back buffer is current only inside its rectangle; this brings the rest
// up to date. Clearing presentsPart_ first makes a second call do nothing.
void SdlPainter::CopyKeptWhole() {
    if (!presentsPart_) return;
    presentsPart_ = false;
    if (!kept_ || !keptValid_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
}

// Returns whether kept_ exists at the renderer's present output size. A texture made anew holds no
// picture yet, so keptValid_ drops to false and Changed then asks for a whole frame.
bool SdlPainter::PrepareKept() {
    if (noTargets_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    if (kept_ && w == keptWidth_ && h == keptHeight_) return true;
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptValid_ = false;
    if (SDL_RenderTargetSupported(renderer_))
        kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!kept_) {
        // Remembered for good and shared with PrepareLayer, so a renderer without target textures
        // is not asked again each frame.
        noTargets_ = true;  // drawn straight to the screen, whole each time
        return false;
    }
    // The copy to the window must replace what is there; with blending, old pixels would shine
    // through wherever the kept picture's alpha is below 255.
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    keptWidth_ = w;
    keptHeight_ = h;
    return true;
}

// A turned box gets the square around the circle through its corners, which holds at each angle: a
// 30 x 40 box has half sides 15 and 20, hypot gives 25, and the bounds are 50 x 50 around the same
// middle.
SDL_FRect SdlPainter::Bounds(const Command& c) {
    float hw = std::abs(c.target.w) / 2, hh = std::abs(c.target.h) / 2;
    const float cx = c.target.x + c.target.w / 2, cy = c.target.y + c.target.h / 2;
    if (c.degrees != 0) hw = hh = std::hypot(hw, hh);  // turned about its middle
    return {cx - hw, cy - hh, 2 * hw, 2 * hh};
}

// Returns true when redrawing only `dirty` turns the kept picture into the new frame, and false
// when the frame must be drawn whole. Commands are compared place by place, so one added or
// removed always means a whole frame.
bool SdlPainter::Changed(SDL_Rect& dirty) const {
    if (!keptValid_) return false;
    const auto& now = frame_.commands;
    const auto& was = shown_.commands;
    const auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
    };
    // Particles and other geometry move as a whole: the frame is drawn whole.
    if (now.size() != was.size() || !same(frame_.vertices, shown_.vertices) ||
        !same(frame_.indices, shown_.indices))
        return false;
    // The box starts inside out, so the first covered command sets all four sides, and x0 > x1
    // afterwards means that none was covered.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    const auto cover = [&](const Command& c) {
        const SDL_FRect b = Bounds(c);
        x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.w), y1 = std::max(y1, b.y + b.h);
    };
    for (std::size_t i = 0; i < now.size(); ++i) {
        const Command& a = now[i];
        const Command& b = was[i];
        // A texture made since may sit at a freed one's address: what it shows is new.
        if (std::memcmp(&a, &b, sizeof a) == 0 && !(a.texture && Fresh(a.texture))) continue;
        // Copies and fills have bounds that tell where they fall. A changed clear or clip affects
        // commands beyond itself, so it needs the whole frame.
        if (a.kind != b.kind || (a.kind != Command::Copy && a.kind != Command::Fill)) return false;
        // Both places count: the old one has to be painted over and the new one drawn.
        cover(a);
        cover(b);
    }
    dirty = {0, 0, 0, 0};
    if (x0 > x1) return true;  // nothing on screen changed
    // Two pixels more on each side for the filtering at a picture's edge.
    const int left = std::max(0, int(std::floor(x0)) - 2), top = std::max(0, int(std::floor(y0)) - 2);
    // Clamped to the kept texture. A change from 100.4 to 150.2 runs from 98 to 153 with its
    // margin, 55 pixels wide.
    const int right = std::min(keptWidth_, int(std::ceil(x1)) + 2);
    const int bottom = std::min(keptHeight_, int(std::ceil(y1)) + 2);
    if (right > left && bottom > top) dirty = {left, top, right - left, bottom - top};
    // Most of the screen changed: drawing it whole costs as much.
    return 2 * long(dirty.w) * long(dirty.h) < long(keptWidth_) * long(keptHeight_);
}

// Finds the last command in the range that hides the whole screen, and returns end when there is
// none. Callers skip what comes before it, so a command that might let something through must not
// be accepted.
std::size_t SdlPainter::LastCover(std::size_t begin, std::size_t end) const {
    std::size_t last = end;
    bool clipped = false;
    const auto& commands = frame_.commands;
    for (std::size_t i = begin; i < std::min(end, commands.size()); ++i) {
        const Command& c = commands[i];
        // The scan assumes that no clip is in force at begin. This holds because Steady ends a
        // layer only outside a clip.
        if (c.kind == Command::Clip || c.kind == Command::NoClip) clipped = c.kind == Command::Clip;
        if (clipped || (c.kind != Command::Copy && c.kind != Command::Fill)) continue;
        if (c.tint.a != 255 || c.degrees != 0 || c.flip != 0) continue;
        // A full tint alpha is not enough: the picture itself can have clear pixels.
        if (c.kind == Command::Copy && !images_.Opaque(c.texture)) continue;
        if (c.target.x <= 0 && c.target.y <= 0 && c.target.x + c.target.w >= float(screenWidth_) &&
            c.target.y + c.target.h >= float(screenHeight_))
            last = i;
    }
    return last;
}

// Draws a frame in play. Commands at the bottom that stay the same for several frames are drawn
// once into layer_, and from then on a single copy stands for them; only the commands after them
// are replayed.
void SdlPainter::DrawOverLayer() {
    const std::size_t count = frame_.commands.size();
    std::size_t held = LayerHeld();
    if (held == 0) {
        const std::size_t steady = Steady(layerLimit_);
        // Counts frames in a row whose unchanged part ends at the same command. If the end moves
        // or nothing is steady, the count starts again at 1.
        steadyFrames_ = steady > 0 && steady == steadyEnd_ ? steadyFrames_ + 1 : 1;
        steadyEnd_ = steady;
        // A layer costs one full-screen copy per frame, so it is made only when the commands it
        // replaces fill clearly more than that.
        const bool worth = Screens(0, steady) >= kLayerWorth;
        if (steadyFrames_ >= kSteadyFrames && !worth) layerLimit_ = SIZE_MAX;  // what held is gone too
        if (steadyFrames_ >= kSteadyFrames && worth && PrepareLayer()) {
            // The layer is filled from the commands recorded just now, and exactly those are
            // stored beside it. LayerHeld compares against them in the next frame, so picture and
            // list have to change together.
            SDL_SetRenderTarget(renderer_, layer_);
            Replay(nullptr, 0, steady);
            SDL_SetRenderTarget(renderer_, nullptr);
            layerCommands_.assign(frame_.commands.begin(), frame_.commands.begin() + std::ptrdiff_t(steady));
            held = steady;
            layerUses_ = 0;
        }
    }
    // A layer cut short once lived long enough: the next may take in all that holds still.
    if (held > 0 && ++layerUses_ >= kShortLived) layerLimit_ = SIZE_MAX;
    // No layer serves this frame, so the whole list goes straight to the window.
    if (held == 0) {
        Replay(nullptr);
        return;
    }
    if (LastCover(held, count) == count) {  // else the layer is hidden anyway
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
        Count({0, 0, float(screenWidth_), float(screenHeight_)}, {0, 0, screenWidth_, screenHeight_});
    }
    // Starts after the commands the layer stands for; beginning earlier would blend
    // half-transparent pictures twice.
    Replay(nullptr, held, count);
}

// Returns how many leading commands layer_ can stand for, or 0. The output size, the stored bytes
// and the age of the textures must all agree; if one does not, the layer is dropped and the limit
// for the next one is set.
std::size_t SdlPainter::LayerHeld() {
    const std::size_t held = layerCommands_.size();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    bool same = held > 0 && w == layerWidth_ && h == layerHeight_ && frame_.commands.size() >= held &&
                std::memcmp(frame_.commands.data(), layerCommands_.data(), held * sizeof(Command)) == 0;
    // A texture made since may sit at a freed one's address: what it shows is new.
    for (std::size_t i = 0; same && i < held; ++i)
        if (frame_.commands[i].texture && Fresh(frame_.commands[i].texture)) same = false;
    if (!same && held > 0) {
        // A layer gone soon after it was made held something that moves now and then (a
        // piece at rest between falls): the next one ends before where this one broke, or
        // a cascade would draw a new layer every few frames.
        std::size_t broke = 0;
        while (broke < held && broke < frame_.commands.size() &&
               std::memcmp(&frame_.commands[broke], &layerCommands_[broke], sizeof(Command)) == 0 &&
               !(frame_.commands[broke].texture && Fresh(frame_.commands[broke].texture)))
            ++broke;
        // If a layer of 60 commands broke at index 40 before kShortLived uses, the next one may
        // hold at most 40. One that lasted longer lifts the limit.
        layerLimit_ = layerUses_ < kShortLived ? broke : SIZE_MAX;
        layerCommands_.clear();  // never trusted again, however it compares later
    }
    return same ? held : 0;
}

// Length of the longest leading run that equals the last drawn frame and ends outside a clip, at
// most `limit`.
std::size_t SdlPainter::Steady(std::size_t limit) const {
    const auto& now = frame_.commands;
    const auto& was = shown_.commands;
    std::size_t steady = 0;
    bool clipped = false;
    for (std::size_t i = 0; i < now.size() && i < was.size() && i < limit; ++i) {
        const Command& c = now[i];
        // Geometry's vertices live apart; layers end before it.
        if (c.kind == Command::Geometry || std::memcmp(&c, &was[i], sizeof c) != 0 ||
            (c.texture && Fresh(c.texture)))
            break;
        if (c.kind == Command::Clip || c.kind == Command::NoClip) clipped = c.kind == Command::Clip;
        // A layer cut inside a clip would leave the remaining commands without it. If a Clip sits
        // at index 6 and command 8 changed, the result is 6, not 8.
        if (!clipped) steady = i + 1;
    }
    return steady;
}

// Estimates how many screens of pixels a layer over this range would save. A clear, an opaque
// full-screen background and panels adding up to half a screen count as 1.5, since the background
// hides the clear; less the copy, that is 0.5. Clips are not taken into account.
double SdlPainter::Screens(std::size_t begin, std::size_t end) const {
    const std::size_t cover = LastCover(begin, end);
    if (cover < end) begin = cover;
    const SDL_Rect screen{0, 0, screenWidth_, screenHeight_};
    double pixels = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const Command& c = frame_.commands[i];
        if (c.kind != Command::Copy && c.kind != Command::Fill && c.kind != Command::Clear) continue;
        const SDL_Rect shown = Intersect(Enclosing(Bounds(c)), screen);
        pixels += double(shown.w) * double(shown.h);
    }
    return pixels / (double(screenWidth_) * double(screenHeight_)) - 1;  // less the layer's copy
}

// Works as PrepareKept does, but needs no flag for validity: DrawOverLayer fills the layer
// straight after this succeeds.
bool SdlPainter::PrepareLayer() {
    if (noTargets_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    if (layer_ && w == layerWidth_ && h == layerHeight_) return true;
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = SDL_RenderTargetSupported(renderer_)
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                 : nullptr;
    if (!layer_) {
        noTargets_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerWidth_ = w;
    layerHeight_ = h;
    return true;
}

// Adds to the figures that LastFill reports. A box 30 wide and 20 high starting at x = -10 adds
// 400 pixels on a screen that begins at 0. One that is wholly cut off adds a draw but no pixels.
void SdlPainter::Count(const SDL_FRect& bounds, const SDL_Rect& visible) {
    const float x0 = std::max(bounds.x, float(visible.x)), y0 = std::max(bounds.y, float(visible.y));
    const float x1 = std::min(bounds.x + bounds.w, float(visible.x + visible.w));
    const float y1 = std::min(bounds.y + bounds.h, float(visible.y + visible.h));
    ++lastDrawn_.draws;
    if (x1 > x0 && y1 > y0) lastDrawn_.pixels += std::lround((x1 - x0) * (y1 - y0));
}

// Carries out the commands from begin up to end on the current render target. With `dirty`,
// nothing outside that rectangle may change, so clips are narrowed to it and commands that miss it
// are skipped.
void SdlPainter::Replay(const SDL_Rect* dirty, std::size_t begin, std::size_t end) {
    if (dirty && (dirty->w <= 0 || dirty->h <= 0)) return;
    SDL_RenderSetClipRect(renderer_, dirty);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    bool hidden = false;  // inside a clip that misses the dirty rectangle
    const auto outside = [dirty](const Command& c) {
        if (!dirty) return false;
        const SDL_FRect b = Bounds(c);
        return b.x > float(dirty->x + dirty->w) || b.y > float(dirty->y + dirty->h) ||
               b.x + b.w < float(dirty->x) || b.y + b.h < float(dirty->y);
    };
    const SDL_Rect screen{0, 0, screenWidth_, screenHeight_};
    SDL_Rect visible = dirty ? *dirty : screen;  // what the clip lets through, for the count
    // What lies under a picture that hides the whole screen is never seen: with software
    // GL every full-screen layer costs a large part of a frame.
    end = std::min(end, frame_.commands.size());
    const std::size_t cover = LastCover(begin, end);
    // Starting at the cover skips no clip still in force, because LastCover accepts a command only
    // while none is open.
    for (std::size_t i = cover < end ? cover : begin; i < end; ++i) {
        const Command& c = frame_.commands[i];
        switch (c.kind) {
        case Command::Clear:
            Count(c.target, visible);
            SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, 255);
            if (dirty) {
                // A clear ignores the clip: only the dirty part is filled.
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, dirty);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderClear(renderer_);
            }
            break;
        case Command::Clip:
            if (dirty) {
                SDL_Rect both;
                // When the clip misses the dirty rectangle, the old clip stays set on the renderer
                // and `hidden` holds the drawing back until the next clip command.
                hidden = !SDL_IntersectRect(&c.source, dirty, &both);
                if (!hidden) SDL_RenderSetClipRect(renderer_, &both);
                if (!hidden) visible = both;
            } else {
                SDL_RenderSetClipRect(renderer_, &c.source);
                visible = Intersect(c.source, screen);
            }
            break;
        case Command::NoClip:
            hidden = false;
            // The end of a clip goes back to the dirty rectangle, not to the whole target;
            // otherwise later commands would paint outside it.
            SDL_RenderSetClipRect(renderer_, dirty);
            visible = dirty ? *dirty : screen;
            break;
        case Command::Copy:
            if (hidden || outside(c)) break;
            Count(Bounds(c), visible);
            // Tint and alpha are state on the texture, and one cached texture can serve several
            // commands, so they are set before each copy.
            SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(c.texture, c.tint.a);
            // An opaque picture at full alpha covers what is below: copied, not blended
            // (the same pixels; SDL's software renderer blends a 1080 x 1920 background
            // in twice the time it copies it). Not turned: a turned copy has corners.
            SDL_SetTextureBlendMode(c.texture, c.tint.a == 255 && c.degrees == 0 && c.flip == 0 &&
                                                       images_.Opaque(c.texture)
                                                   ? SDL_BLENDMODE_NONE
                                                   : SDL_BLENDMODE_BLEND);
            // A source of width 0 stands for the whole texture; Blit and the sprite code leave it
            // zero for that.
            if (c.degrees == 0 && c.flip == 0)
                SDL_RenderCopyF(renderer_, c.texture, c.source.w > 0 ? &c.source : nullptr, &c.target);
            else
                SDL_RenderCopyExF(renderer_, c.texture, c.source.w > 0 ? &c.source : nullptr, &c.target,
                                  c.degrees, nullptr, SDL_RendererFlip(c.flip));
            break;
        case Command::Fill:
            if (hidden || outside(c)) break;
            Count(c.target, visible);
            SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
            SDL_RenderFillRectF(renderer_, &c.target);
            break;
        case Command::Geometry:
            if (hidden) break;
            if (c.vertexCount > 0) {
                // Geometry is counted by the box around its vertices, which for a fan or a turned
                // rectangle is more than it really fills.
                const SDL_Vertex* v = frame_.vertices.data() + c.firstVertex;
                float x0 = v->position.x, y0 = v->position.y, x1 = x0, y1 = y0;
                for (int k = 1; k < c.vertexCount; ++k) {
                    x0 = std::min(x0, v[k].position.x), y0 = std::min(y0, v[k].position.y);
                    x1 = std::max(x1, v[k].position.x), y1 = std::max(y1, v[k].position.y);
                }
                Count({x0, y0, x1 - x0, y1 - y0}, visible);
            }
            if (c.texture) {
                // The vertices already carry the tint. Without this reset, the tint of an earlier
                // copy from the same texture would be multiplied in.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            }
            // Indices count from the command's own first vertex, which is why the vertex pointer
            // is moved by firstVertex.
            SDL_RenderGeometry(renderer_, c.texture, frame_.vertices.data() + c.firstVertex, c.vertexCount,
                               frame_.indices.data() + c.firstIndex, c.indexCount);
            break;
        }
    }
}

// ---- world -------------------------------------------------------------------------

void SdlPainter::DrawWorld(World& world, const Camera& camera) {
    std::stable_sort(worldItems_.begin(), worldItems_.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    const float ppu = camera.PixelsPerUnit();
    // Tests a circle of half the diagonal, so the answer holds however the item is turned. A 30 x
    // 40 sprite has radius 25: with its centre at x = -20 it is still drawn, at x = -26 it is not.
    const auto visible = [this](SDL_FPoint c, float w, float h) {
        const float r = 0.5f * std::hypot(w, h);
        return c.x + r >= 0 && c.y + r >= 0 && c.x - r <= float(screenWidth_) &&
               c.y - r <= float(screenHeight_);
    };

    for (const WorldItem& item : worldItems_) {
        if (!item.particles) {
            const auto& sprite = *static_cast<const SpriteRenderer*>(item.component);
            const GameObject& object = sprite.gameObject();
            const Vec2 size = sprite.BoundsSize();
            const float w = std::fabs(size.x) * ppu, h = std::fabs(size.y) * ppu;
            const Vec2 at = camera.WorldToScreenPoint(object.transform.position());
            if (w < 0.5f || h < 0.5f || !visible({at.x, at.y}, w, h)) continue;
            SDL_Texture* texture =
                images_.Get(world.images(), sprite.sprite, int(std::ceil(w)), int(std::ceil(h)));
            // An item without a texture records nothing. If its picture was only being collected,
            // the second recording in Draw picks it up.
            if (!texture) continue;
            Command c{};
            c.kind = Command::Copy;
            c.texture = texture;
            c.tint = Tint(sprite.color);
            // A negative size means a mirrored sprite; w and h were made positive above, so the
            // sign survives only here.
            c.flip = (size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (size.y < 0 ? SDL_FLIP_VERTICAL : 0);
            c.target = {at.x - w / 2, at.y - h / 2, w, h};
            // SDL turns clockwise for positive degrees while rotations here run counter-clockwise,
            // hence the minus.
            c.degrees = -WorldRotation(object);
            Record(c);
            continue;
        }
        const auto& system = *static_cast<const ParticleSystem*>(item.component);
        // Looked up once for the whole system. Particles whose sprite is not registered are drawn
        // with the shared dot, tinted by their own colour.
        const bool registered = world.images().Has(system.sprite);
        for (const auto& particle : system.particles()) {
            const float s = particle.size * ppu;
            const Vec2 at = camera.WorldToScreenPoint(particle.position);
            if (s < 0.5f || particle.color.a <= 0 || !visible({at.x, at.y}, s, s)) continue;
            SDL_Texture* texture =
                registered ? images_.Get(world.images(), system.sprite, int(std::ceil(s)), int(std::ceil(s)))
                           : images_.Dot();
            if (!texture) continue;
            Command c{};
            c.kind = Command::Copy;
            c.texture = texture;
            c.tint = Tint(particle.color);
            c.target = {at.x - s / 2, at.y - s / 2, s, s};
            c.degrees = -particle.rotation;
            Record(c);
        }
    }
}

// ---- user interface ------------------------------------------------------------------

void SdlPainter::DrawCanvas(World& world, Canvas& canvas) {
    // The root's alpha comes from EffectiveAlpha, so DrawUi leaves out the root's own CanvasGroup
    // and scale. From here the walk starts unturned, at scale 1.
    GameObject& root = canvas.gameObject();
    DrawUi(world, root, canvas.ScaleFactor(), EffectiveAlpha(root), Placement{}, Vec2{1, 1}, Vec2{1, 1},
           true);
}

void SdlPainter::DrawUi(World& world, GameObject& object, float scaleFactor, float alpha, Placement placement,
                        Vec2 scale, Vec2 sizing, bool isRoot) {
    if (!isRoot)
        if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha;
    if (!isRoot) {  // the canvas itself is sized by its scaler, as in ScreenRect
        const Vec3& own = object.transform.localScale;
        scale = {scale.x * own.x, scale.y * own.y};
        // A scale on its way somewhere (a popup popping in, a button's squash) draws the
        // pictures below from their textures at the size it leaves them at, instead of
        // making one at every size it passes; a scale that holds draws them exact.
        if (own.x != 1 || own.y != 1) {
            // Noted before the test for alpha, so that an object fading in already has an earlier
            // scale to compare with when it first shows.
            scalesNow_.push_back({&object, {own.x, own.y}});
            if (Moving(object, {own.x, own.y})) {
                // A popup at scale 0.5 gets sizing 2, so a picture 50 pixels wide on screen is
                // asked for at 100, its size at rest. Scales near zero, negative or above the
                // limit are not undone.
                const auto undo = [](float s) { return s > 0.05f && s <= kLargestSharedScale ? 1 / s : 1.f; };
                sizing = {sizing.x * undo(own.x), sizing.y * undo(own.y)};
            }
        }
    }
    // Nothing below can show (its scale is still noted: a popup fades in as it grows).
    if (alpha <= 0.002f) return;

    // An object without a RectTransform draws nothing itself, but its children are still visited.
    const RectTransform* rect = object.GetComponent<RectTransform>();
    Rect screen{};
    if (rect) {
        screen = rect->ScreenRect();
        if (object.transform.localRotation != 0)
            placement = placement.Then(
                Placement::RotationAbout(PivotOf(Box(screen), rect->pivot), object.transform.localRotation));
        for (const auto& component : object.components()) {
            if (!component->enabled() || component->destroyPending_) continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get()))
                DrawImage(world, *image, screen, alpha, placement, sizing);
            else if (const auto* text = dynamic_cast<const Text*>(component.get()))
                DrawText(*text, screen, scaleFactor, scale, alpha, placement);
        }
    }

    // A scroll view shows its content only inside its own rectangle.
    const bool wasClipped = clipped_;
    const SDL_Rect oldClip = clip_;
    if (rect && object.GetComponent<ScrollView>()) {
        // A recorded Clip replaces the one before it, so a view inside another has to record the
        // part they share.
        const SDL_Rect own = Enclosing(Box(screen));
        clip_ = clipped_ ? Intersect(clip_, own) : own;
        clipped_ = true;
        SetClip(&clip_);
    }
    // Children come after the object's own components and so lie on top of them, later siblings
    // above earlier ones.
    for (GameObject* child : object.children())
        if (child->activeSelf() && !child->destroyPending())
            DrawUi(world, *child, scaleFactor, alpha, placement, scale, sizing, false);
    // Puts the outer clip back only if this object changed it. An unneeded command would lengthen
    // the list and split work for nothing.
    if (clipped_ != wasClipped || clip_.x != oldClip.x || clip_.y != oldClip.y || clip_.w != oldClip.w ||
        clip_.h != oldClip.h) {
        clipped_ = wasClipped;
        clip_ = oldClip;
        SetClip(clipped_ ? &clip_ : nullptr);
    }
}

// Compares with the scale noted in the previous frame, where the object is recognised by its
// address.
bool SdlPainter::Moving(const GameObject& object, Vec2 scale) const {
    for (const ScaleSeen& seen : scalesBefore_)
        if (seen.object == &object) return seen.scale.x != scale.x || seen.scale.y != scale.y;
    return false;  // shown at this scale for the first time: taken as held
}

void SdlPainter::DrawImage(World& world, const Image& image, const Rect& rect, float alpha,
                           const Placement& placement, Vec2 sizing) {
    // Texture pixels for a length on screen; a hair under a whole pixel is that pixel, so
    // a size undone by its scale finds the texture it has at rest.
    const auto pixels = [](float length, float k) {
        // A length of 100 at scale 0.7 is 70 on screen, and undoing the scale can give 100.00001.
        // Less the small margin, this rounds up to 100 and not to 101.
        return int(std::ceil(k == 1 ? length : length * k - 1e-3f));
    };
    const SDL_Color tint = Tint(image.color, alpha);
    SDL_FRect box = Box(rect);
    const float amount =
        image.fillMethod == Image::FillMethod::None ? 1.f : std::clamp(image.fillAmount, 0.f, 1.f);
    if (tint.a == 0 || box.w <= 0 || box.h <= 0 || amount <= 0) return;
    // A full radial fill is an ordinary picture, so it takes the plain paths below and may be
    // drawn in nine pieces.
    const bool radial = image.fillMethod == Image::FillMethod::Radial && amount < 1;

    if (image.sprite.empty()) {
        if (radial)
            RadialFill(nullptr, box, amount, placement, tint);
        else
            Fill(FilledPart(box, image.fillMethod, amount), placement, tint);
        return;
    }

    const ImageSource* source = world.images().Find(image.sprite);
    // The largest box of the picture's shape, centred: a square picture in a 200 x 100 box becomes
    // 100 x 100, moved 50 to the right.
    if (source && image.preserveAspect && source->aspect > 0) {
        const float w = std::min(box.w, box.h * source->aspect), h = w / source->aspect;
        box = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    }

    if (source && source->border > 0 && !radial) {
        // Drawn with its smaller side at the box's smaller side, so the corners stay 1:1.
        const float side = std::min(box.w, box.h), aspect = source->aspect > 0 ? source->aspect : 1.f;
        // In a 200 x 40 box, a picture of aspect 2 is made at 80 x 40 and one of aspect 0.5 at 40
        // x 80.
        const float tw = aspect >= 1 ? side * aspect : side, th = aspect >= 1 ? side : side / aspect;
        SDL_Texture* texture =
            images_.Get(world.images(), image.sprite, pixels(tw, sizing.x), pixels(th, sizing.y));
        if (!texture) return;
        // A filled panel shrinks (a progress bar keeps its rounded end); below one
        // square's length the square is cut off instead.
        SDL_FRect shape = FilledPart(box, image.fillMethod, amount);
        bool cut = false;
        // A 200 x 40 bar at 0.1 should show 20 pixels. Its shape is kept 40 wide so that the
        // rounded ends are not squeezed, and the clip below shows only the first 20.
        if (image.fillMethod == Image::FillMethod::Horizontal && shape.w < box.h) {
            shape.w = std::min(box.w, box.h);
            cut = true;
        }
        if (image.fillMethod == Image::FillMethod::Vertical && shape.h < box.w) {
            shape.h = std::min(box.h, box.w);
            // Anchored at the bottom, where a vertical fill begins.
            shape.y = box.y + box.h - shape.h;
            cut = true;
        }
        const bool wasClipped = clipped_;
        const SDL_Rect oldClip = clip_;
        if (cut) {
            const SDL_Rect part = Enclosing(FilledPart(box, image.fillMethod, amount));
            clip_ = clipped_ ? Intersect(clip_, part) : part;
            clipped_ = true;
            SetClip(&clip_);
        }
        NineSlice(texture, source->border, shape, placement, tint);
        // The clip belongs to this image alone; left in place, it would cut off whatever is drawn
        // next.
        if (cut) {
            clipped_ = wasClipped;
            clip_ = oldClip;
            SetClip(clipped_ ? &clip_ : nullptr);
        }
        return;
    }

    SDL_Texture* texture =
        images_.Get(world.images(), image.sprite, pixels(box.w, sizing.x), pixels(box.h, sizing.y));
    if (!texture) return;
    if (radial) {
        RadialFill(texture, box, amount, placement, tint);
        return;
    }
    // Covers images without a fill method too, as their amount was set to 1.
    if (amount >= 1) {
        Blit(texture, nullptr, box, placement, tint);
        return;
    }
    int tw = 0, th = 0;
    // The part to cut is measured on the texture itself, which need not have exactly the size
    // asked for.
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect source_part{0, 0, tw, th};
    // A quarter of a 128 pixel texture is 32 columns. At least one is taken, because Replay reads
    // a width of 0 as the whole texture.
    if (image.fillMethod == Image::FillMethod::Horizontal)
        source_part.w = std::max(1, int(std::lround(tw * amount)));
    if (image.fillMethod == Image::FillMethod::Vertical) {
        source_part.h = std::max(1, int(std::lround(th * amount)));
        // Takes the lower rows, to match FilledPart, which keeps the bottom of the box.
        source_part.y = th - source_part.h;
    }
    Blit(texture, &source_part, FilledPart(box, image.fillMethod, amount), placement, tint);
}

void SdlPainter::DrawText(const Text& text, const Rect& rect, float scaleFactor, Vec2 scale, float alpha,
                          const Placement& placement) {
    if (text.text.empty()) return;
    const SDL_Color fill = Tint(text.color, alpha);
    const SDL_Color outlineTint = Tint(text.outlineColor, alpha);
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    const int pixels = int(std::lround(text.fontSize * scaleFactor));
    if ((fill.a == 0 && outlineTint.a == 0) || pixels < 1 || sx < 1e-3f || sy < 1e-3f) return;
    // Laid out at scale 1 and scaled as a picture, so pop animations do not re-render the text.
    const int wrap = rect.w > 0 ? int(std::floor(rect.w / sx)) : 0;
    // The outline is a sixteenth of the letter size, at least one pixel: 32 gives 2, and 40 gives
    // 2.5, rounded to 3.
    const int outline = text.outlineColor.a > 0 ? std::max(1, int(std::lround(pixels / 16.f))) : 0;
    // The wrap width is the rectangle's width with the scale taken out: 300 on screen at scale 1.5
    // wraps at 200. An animated scale therefore breaks the lines where they break at rest.
    const RenderedText* rendered = texts_.Get(text.text, pixels, text.bold, wrap, text.alignment, outline);
    if (!rendered) return;
    const float w = float(rendered->width) * sx, h = float(rendered->height) * sy;
    // Placed by the size of the rendered text, not by the rectangle. Centred text that is too wide
    // sticks out equally on both sides.
    float x = rect.x;
    if (text.alignment == TextAlign::Center) x += (rect.w - w) / 2;
    if (text.alignment == TextAlign::Right) x += rect.w - w;
    float y = rect.y + (rect.h - h) / 2;
    // Scaled or turned text keeps its fractions; rounding would make it move in steps during an
    // animation.
    if (placement.identity() && std::fabs(sx - 1) < 1e-3f && std::fabs(sy - 1) < 1e-3f) {
        x = std::round(x);  // whole pixels keep small text sharp
        y = std::round(y);
    }
    const SDL_FRect box{x, y, w, h};
    // The outline goes first, so that the fill lies over it in the same box.
    if (rendered->outline && outlineTint.a) Blit(rendered->outline, nullptr, box, placement, outlineTint);
    if (fill.a) Blit(rendered->fill, nullptr, box, placement, fill);
}

// ---- primitives -------------------------------------------------------------------------

void SdlPainter::Blit(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect target,
                      const Placement& placement, SDL_Color tint) {
    Command c{};
    c.kind = Command::Copy;
    c.texture = texture;
    c.tint = tint;
    if (source) c.source = *source;
    c.target = target;
    if (!placement.identity()) {
        // SDL turns a copy about its own middle, so only the middle goes through the placement and
        // the box keeps its size. A quarter turn about (0, 0) takes {10, 0, 20, 10} with middle
        // (20, 5) to the middle (5, -20), which gives {-5, -25, 20, 10} at -90 degrees.
        const SDL_FPoint centre = placement.Apply({target.x + target.w / 2, target.y + target.h / 2});
        c.target = {centre.x - target.w / 2, centre.y - target.h / 2, target.w, target.h};
        c.degrees = -placement.degrees;
    }
    Record(c);
}

void SdlPainter::Fill(SDL_FRect target, const Placement& placement, SDL_Color tint) {
    if (target.w <= 0 || target.h <= 0) return;
    // An angle of 0 can still carry a shift: a child turned by -30 inside a parent turned by 30
    // stands upright, but has moved if their pivots differ.
    if (placement.degrees == 0) {
        target.x += placement.tx;
        target.y += placement.ty;
        Command c{};
        c.kind = Command::Fill;
        c.tint = tint;
        c.target = target;
        Record(c);
        return;
    }
    // SDL's rectangle fill cannot be turned, so a turned one is drawn as two triangles through its
    // moved corners.
    const SDL_FPoint corners[4] = {{target.x, target.y},
                                   {target.x + target.w, target.y},
                                   {target.x + target.w, target.y + target.h},
                                   {target.x, target.y + target.h}};
    Command c{};
    c.kind = Command::Geometry;
    // Positions are kept as offsets, not pointers, because the vectors move their contents as they
    // grow while the frame is recorded.
    c.firstVertex = int(frame_.vertices.size());
    c.vertexCount = 4;
    c.firstIndex = int(frame_.indices.size());
    c.indexCount = 6;
    for (const SDL_FPoint corner : corners)
        frame_.vertices.push_back({placement.Apply(corner), tint, {0, 0}});
    frame_.indices.insert(frame_.indices.end(), {0, 1, 2, 0, 2, 3});
    Record(c);
}

// Draws the texture as a 3 x 3 grid: corners keep their shape, edges stretch along one direction
// and the middle along both.
void SdlPainter::NineSlice(SDL_Texture* texture, float border, SDL_FRect target, const Placement& placement,
                           SDL_Color tint) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The border is a fraction of the smaller side, measured apart in the texture and on screen.
    // At 0.25, a 64 x 128 texture has corners of 16 pixels and a 200 x 80 target has corners of
    // 20. The limit of half a side keeps opposite corners from overlapping.
    const int cs = std::clamp(int(std::lround(border * float(std::min(tw, th)))), 0, std::min(tw, th) / 2);
    const float cd = std::clamp(border * std::min(target.w, target.h), 0.f, std::min(target.w, target.h) / 2);
    const int sx[4] = {0, cs, tw - cs, tw};
    const int sy[4] = {0, cs, th - cs, th};
    float dx[4] = {target.x, target.x + cd, target.x + target.w - cd, target.x + target.w};
    float dy[4] = {target.y, target.y + cd, target.y + target.h - cd, target.y + target.h};
    if (placement.identity())  // whole pixels: no seams between the nine pieces
        for (int i = 0; i < 4; ++i) dx[i] = std::round(dx[i]), dy[i] = std::round(dy[i]);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_FRect piece{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // With a border of 0 only the middle piece is left. An empty source may not reach
            // Blit, since a width of 0 would be replayed as the whole texture.
            if (source.w <= 0 || source.h <= 0 || piece.w <= 0 || piece.h <= 0) continue;
            Blit(texture, &source, piece, placement, tint);
        }
}

// A clockwise sweep from twelve o'clock, as a fan of triangles from the centre to the box's edge.
void SdlPainter::RadialFill(SDL_Texture* texture, SDL_FRect target, float amount, const Placement& placement,
                            SDL_Color tint) {
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    const float hw = target.w / 2, hh = target.h / 2;
    const SDL_FPoint centre{target.x + hw, target.y + hh};
    // For a square box this is 45 degrees; in a wide box the corner lies further from twelve
    // o'clock.
    const float corner = std::atan2(hw, hh);  // angle of the top-right corner from twelve o'clock
    const float end = amount * kTau;
    // The start, the four corners clockwise, and a spare place, so that the end angle fits even
    // after the last corner.
    float angles[6] = {0, corner, kTau / 2 - corner, kTau / 2 + corner, kTau - corner, 0};
    int count = 1;
    // Keeps the corners passed before the end; the fan needs a point at each, or its rim would cut
    // across the corner. Half of a square passes 45 and 135 degrees, so the rim is 0, 45, 135 and
    // 180: four points, three triangles.
    for (int i = 1; i < 5 && angles[i] < end; ++i) ++count;
    angles[count++] = end;

    const auto vertex = [&](SDL_FPoint p) {
        // Texture coordinates come from the unturned box, so the sweep uncovers the picture
        // without squeezing it.
        const SDL_FPoint uv{(p.x - target.x) / target.w, (p.y - target.y) / target.h};
        return SDL_Vertex{placement.Apply(p), tint, uv};
    };
    Command c{};
    c.kind = Command::Geometry;
    c.texture = texture;
    c.firstVertex = int(frame_.vertices.size());
    c.firstIndex = int(frame_.indices.size());
    auto& vertices = frame_.vertices;
    vertices.push_back(vertex(centre));
    for (int i = 0; i < count; ++i) {
        const float dx = std::sin(angles[i]), dy = -std::cos(angles[i]);
        // The ray stops at whichever side it meets first. A direction parallel to a pair of sides
        // never meets them, so it gets a huge distance instead of a division by zero.
        const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                                 std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        vertices.push_back(vertex({centre.x + dx * t, centre.y + dy * t}));
    }
    c.vertexCount = int(vertices.size()) - c.firstVertex;
    // Vertex 0 is the centre, and each triangle joins it to two neighbouring points on the rim.
    for (int i = 1; i + 1 < c.vertexCount; ++i) frame_.indices.insert(frame_.indices.end(), {0, i, i + 1});
    c.indexCount = int(frame_.indices.size()) - c.firstIndex;
    Record(c);
}

}  // namespace Engine
