/*
 * Simulates adverts with timers instead of a network. An advert goes from New through Loading to
 * Loaded, then Showing and Done, and a failed load goes straight to Done; banners only have a
 * visibility flag set when shown. The caller loads, waits for the loaded event and then shows,
 * while Adverts::Update ticks every live advert to move the timers and raise events. Adverts holds
 * weak references between frames, so the caller's shared pointer keeps an advert alive.
 */
#include "engine/Adverts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace Engine {

namespace {

// The centre pivot means that position runs from the anchor to the middle of the rectangle. The
// close button, 140 wide and placed 110 in from its corner, so leaves a margin of 110 - 70 = 40.
GameObject& AddRect(World& world, const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 position, Vec2 size) {
    return CreateUiObject(world, name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, position, size)
        .gameObject();
}

Text& AddText(GameObject& object, const std::string& text, float size, Color color) {
    auto& t = object.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return t;
}

}  // namespace

Advert::Advert(World& world, AdvertFormat format, std::string unitId)
    : world_(world), format_(format), unitId_(std::move(unitId)) {}

// Works once per advert: a repeated call, or one after a failed load, does nothing, so a retry
// needs a new advert. Even with a load time of zero the result comes from a later Tick, not from
// inside this call.
void Advert::Load() {
    if (state_ != State::New) return;
    state_ = State::Loading;
    loadLeft_ = world_.platform().adverts().loadSeconds;
}

void Advert::Show() {
    if (format_ == AdvertFormat::Banner) {  // a banner appears once it has loaded
        bannerVisible_ = true;
        return;
    }
    // The state is left alone here, so an advert that is still loading can finish and be shown
    // later.
    if (state_ != State::Loaded) {
        failedToShow.Invoke("the advert is not loaded");
        return;
    }
    // State and time must be set before the card opens, because OpenCard ends with a Tick that
    // writes the countdown from them. The opening event comes last, when the card is already up.
    state_ = State::Showing;
    watchLeft_ = world_.platform().adverts().watchSeconds;
    OpenCard();
    opening.Invoke();
}

void Advert::Tick(float seconds) {
    if (state_ == State::Loading) {
        loadLeft_ -= seconds;
        if (loadLeft_ > 0) return;
        // Availability is read when the load time runs out, not when the load began. The state
        // changes before the event, so a loaded handler may call Show at once.
        if (world_.platform().adverts().available) {
            state_ = State::Loaded;
            loaded.Invoke();
        } else {
            state_ = State::Done;
            failedToLoad.Invoke(kNoAdvertAvailable);
        }
        // If a handler has just shown the advert, this return keeps the frame's seconds from being
        // taken off its new countdown.
        return;
    }
    if (state_ != State::Showing || watchLeft_ <= 0) return;
    watchLeft_ -= seconds;
    if (auto* text = countdown_.Get()) {
        // Rounded up, so 4.2 seconds left reads 5 and exactly 4 reads 4; the clamp turns an
        // overshoot below zero into 0.
        const int left = int(std::ceil(std::max(0.0f, watchLeft_)));
        const bool promises = format_ == AdvertFormat::Rewarded && grantsReward;
        text->text = left > 0 ? (promises ? "Reward in " : "Ad ends in ") + std::to_string(left)
                              : (promises ? "Reward earned!" : "Thanks for watching");
    }
    // Depends on the format alone: grantsReward changes the countdown's wording, not this event.
    // The flag is set before the handlers run.
    if (watchLeft_ <= 0 && format_ == AdvertFormat::Rewarded && !rewardGranted_) {
        rewardGranted_ = true;
        earnedReward.Invoke(AdvertReward{});
    }
}

void Advert::OpenCard() {
    auto& card = world_.CreateObject("AdvertCard");
    // A scene change while the advert is up must not take the card away; it stays until it is
    // destroyed explicitly.
    world_.DontDestroyOnLoad(card);
    card.AddComponent<RectTransform>();
    auto& canvas = card.AddComponent<Canvas>();
    canvas.sortingOrder = 10000;  // over every scene and popup
    // Anchors on opposite corners with zero extra size stretch the shade over the whole card.
    auto& shade = AddRect(world_, "AdvertBackground", card, {0, 0}, {1, 1}, {}, {});
    shade.AddComponent<Image>().color = Color::Rgb(0x1B1035, 0.97f);

    auto& panel = AddRect(world_, "AdvertPanel", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 1100});
    panel.AddComponent<Image>().color = Color::Rgb(0x3B2A78);
    auto& badge = AddRect(world_, "AdvertBadge", panel, {0, 1}, {0, 1}, {110, -60}, {160, 64});
    badge.AddComponent<Image>().color = Color::Rgb(0xFFC83D);
    AddText(badge, "AD", 40, Color::Rgb(0x3B2A78));
    AddText(AddRect(world_, "AdvertTitle", panel, {0.5f, 1}, {0.5f, 1}, {0, -260}, {820, 140}),
            format_ == AdvertFormat::Rewarded ? "Watch to earn a reward" : "A word from our sponsors", 64,
            Color::Rgb(0xFFFFFF));
    AddText(AddRect(world_, "AdvertBody", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {820, 200}),
            "Your advert could be here", 48, Color::Rgb(0xCFC3FF));
    auto& countdown = AddRect(world_, "AdvertCountdown", panel, {0.5f, 0}, {0.5f, 0}, {0, 160}, {820, 120});
    countdown_ = &AddText(countdown, "", 60, Color::Rgb(0xFFC83D));

    auto& close = AddRect(world_, "CloseAdButton", card, {1, 1}, {1, 1}, {-110, -110}, {140, 140});
    close.AddComponent<Image>().color = Color::Rgb(0xFFFFFF, 0.9f);
    AddText(close, "X", 72, Color::Rgb(0x1B1035));
    auto& receiver = close.AddComponent<ClickReceiver>();
    // The advert may be gone by the time the player taps (its owner replaced it).
    receiver.onClick.AddListener([self = weak_from_this(), cardHandle = Handle<GameObject>(&card)] {
        // The locked pointer keeps the advert alive through CloseCard, even if a closed handler
        // drops the owner's last reference.
        if (auto advert = self.lock())
            advert->CloseCard();
        else if (auto* orphan = cardHandle.Get())
            orphan->world().Destroy(*orphan);
    });
    card_ = &card;
    Tick(0);  // the countdown shows from the first frame
}

// The state check makes a second tap harmless and closed fire once. Closing early also forfeits
// the reward, since Tick counts down only while Showing.
void Advert::CloseCard() {
    if (state_ != State::Showing) return;
    state_ = State::Done;
    if (auto* card = card_.Get()) world_.Destroy(*card);
    closed.Invoke();  // may create and load the next advert
}

// The callback runs before this returns, and may be empty.
void Adverts::Initialize(const std::string& appId, std::function<void()> onComplete) {
    initialized_ = true;
    LogDebug("adverts: initialised" + (appId.empty() ? std::string() : " for " + appId));
    if (onComplete) onComplete();
}

// The caller must keep the returned pointer; once it is dropped the advert gets no more ticks.
// Expired entries are cleared out here, so the list does not grow with each advert ever made.
std::shared_ptr<Advert> Adverts::Create(AdvertFormat format, const std::string& unitId) {
    auto advert = std::make_shared<Advert>(world_, format, unitId);
    std::erase_if(adverts_, [](const std::weak_ptr<Advert>& a) { return a.expired(); });
    adverts_.push_back(advert);
    return advert;
}

void Adverts::Update(float unscaledSeconds) {
    if (adverts_.empty()) return;
    // A handler may create adverts while we walk: walk a snapshot (kept, so a frame
    // allocates nothing).
    auto live = std::move(live_);
    live.clear();
    for (auto& a : adverts_)
        if (auto p = a.lock()) live.push_back(std::move(p));
    // The snapshot's shared pointers also keep an advert alive through its own Tick when a handler
    // releases it.
    for (auto& a : live) a->Tick(unscaledSeconds);
    // Emptied before it is stored, so the kept buffer holds no advert alive between frames.
    live.clear();
    live_ = std::move(live);
}

double Adverts::SecondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& a : adverts_)
        if (auto p = a.lock()) due = std::min(due, p->SecondsUntilDue());
    return due;
}

double Advert::SecondsUntilDue() const {
    if (state_ == State::Loading) {
        // Counted down in float frame by frame: find that frame the same way.
        const auto& time = world_.time();
        const float dt = time.targetFrameRate > 0 ? 1.0f / float(time.targetFrameRate) : 1.0f / 60;
        float left = loadLeft_;
        for (int n = 1; n <= 64; ++n) {
            left -= dt;
            // Half a frame is taken off so that the answer falls clearly between two frames. With
            // 0.5 seconds left at 4 frames a second, the second step reaches zero and the result
            // is 1.5 * 0.25 = 0.375.
            if (left <= 0) return (double(n) - 0.5) * double(dt);
        }
        // A longer load reports 64 frames, which is too early, so the caller has to ask again
        // then.
        return 64.0 * double(dt);
    }
    if (state_ != State::Showing || watchLeft_ <= 0) return std::numeric_limits<double>::infinity();
    // The countdown shows whole seconds: due when it next drops to a lower one.
    return double(watchLeft_) - (std::ceil(double(watchLeft_)) - 1);
}

// An advert still counts after its countdown has ended, until it is closed; a banner does not
// count.
bool Adverts::AnyShowing() const {
    return std::any_of(adverts_.begin(), adverts_.end(), [](const std::weak_ptr<Advert>& a) {
        auto p = a.lock();
        return p && p->showing();
    });
}

}  // namespace Engine
