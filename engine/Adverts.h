// The advertising stand-in: interstitial, rewarded and banner adverts behind the small
// interface the game needs of an advertising SDK. Loads finish a moment later (or fail
// with "no advert available" when `available` is off); a shown advert is a full-screen
// card over the game with a countdown and a close button ("CloseAdButton"). A rewarded
// advert grants its reward only once its countdown has run out; closing it earlier
// grants nothing. Every event arrives on the main thread, from the world's frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace Engine {

class World;
class Text;

enum class AdvertFormat { Interstitial, Rewarded, Banner };

struct AdvertReward {
    std::string type = "coins";
    double amount = 1;
};

class Advert : public std::enable_shared_from_this<Advert> {
public:
    Advert(World& world, AdvertFormat format, std::string unitId);

    Event<> loaded;
    Event<const std::string&> failedToLoad;
    Event<> opening;
    Event<const std::string&> failedToShow;
    Event<const AdvertReward&> earnedReward;  // rewarded adverts only
    Event<> closed;
    Event<> leavingApplication;

    // Whether the game gives something for watching this one to the end; the card only
    // promises a reward when it does.
    bool grantsReward = true;

    void Load();
    bool IsLoaded() const { return state_ == State::Loaded; }
    // Shows a loaded advert; anything else reports failedToShow.
    void Show();
    // Banners only.
    void Hide() { bannerVisible_ = false; }
    void Destroy() {
        state_ = State::Done;
        bannerVisible_ = false;
    }

    AdvertFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    bool showing() const { return state_ == State::Showing; }
    bool rewarded() const { return rewardGranted_; }  // the reward was earned

private:
    friend class Adverts;
    double SecondsUntilDue() const;
    enum class State { New, Loading, Loaded, Showing, Done };
    void Tick(float seconds);
    void OpenCard();
    void CloseCard();

    World& world_;
    AdvertFormat format_;
    std::string unitId_;
    State state_ = State::New;
    float loadLeft_ = 0;
    float watchLeft_ = 0;
    bool rewardGranted_ = false;
    bool bannerVisible_ = false;
    Handle<GameObject> card_;
    Handle<Text> countdown_;
};

class Adverts {
public:
    explicit Adverts(World& world) : world_(world) {}

    void Initialize(const std::string& appId, std::function<void()> onComplete = {});
    bool initialized() const { return initialized_; }
    std::shared_ptr<Advert> Create(AdvertFormat format, const std::string& unitId);

    // How the stand-in behaves; the command line, the driver and tests set these.
    bool available = true;      // off: every load fails with "no advert available"
    float loadSeconds = 0.5f;   // real seconds until a load finishes
    float watchSeconds = 5.0f;  // how long an advert runs before it is watched to the end

    void Update(float unscaledSeconds);  // by the world, once a frame
    // Real seconds until a load finishes or a showing advert's countdown changes.
    double SecondsUntilDue() const;
    bool AnyShowing() const;

private:
    World& world_;
    bool initialized_ = false;
    std::vector<std::weak_ptr<Advert>> adverts_;
    std::vector<std::shared_ptr<Advert>> live_;  // reused by Update
};

inline constexpr const char* kNoAdvertAvailable = "no advert available";

}  // namespace Engine
