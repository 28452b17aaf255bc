// The game-wide configuration file ("game_configuration"): prices, amounts, scores,
// prize tables, shop items and per-screen zoom. Plain data plus the screen-size lookup.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/records/Enums.h"

namespace Korvane::Game::Common {

class Tile;

class ScoreOverride {
public:
    virtual ~ScoreOverride() = 0;
    int score = 0;
};
inline ScoreOverride::~ScoreOverride() = default;

class TileScore : public ScoreOverride {
public:
    TileScoreType type = TileScoreType::NormalCandy;
};

class ElementScore : public ScoreOverride {
public:
    ElementType type = ElementType::None;
};

struct ResolutionOverride {
    std::string name;  // a label for whoever edits the file
    int width = 0;
    int height = 0;
    float zoomLevel = 0;
    float canvasScalingMatch = 0;
};

struct IapItem {
    std::string storeId;
    int numCoins = 0;
    int discount = 0;
    bool mostPopular = false;
    bool bestValue = false;
    CoinIcon coinIcon = CoinIcon::VerySmall;
};

struct DailyBonusItem {
    DailyBonusType type = DailyBonusType::Coins1;
    int amount = 0;
};

struct SpinWheelItem {
    DailyBonusType type = DailyBonusType::Coins1;
    int amount = 0;
};

// The advertising account's settings: unit identifiers of the local stand-in.
struct AdvertSettings {
    std::string appId;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
    std::string mediationAdUnitId;
    bool testMode = true;  // swap the identifiers for the SDK's test ones at start-up
};

class GameConfiguration {
public:
    int maxLives = 0;
    int timeToNextLife = 0;
    int livesRefillCost = 0;
    int initialCoins = 0;
    int numExtraMoves = 0;
    int extraMovesCost = 0;
    int numExtraTime = 0;
    int extraTimeCost = 0;
    // A timed level's award makes one special candy for every this many seconds left.
    int awardSecondsPerCandy = 1;
    // A timed level's award, unhurried, takes at most about this long from the win to the
    // win popup, however many seconds were left.
    int timedAwardSeconds = 10;
    int defaultTileScore = 0;
    // Searched in file order; never null entries. Copies share the (read-only) overrides.
    std::vector<std::shared_ptr<const ScoreOverride>> scoreOverrides;
    std::map<BoosterType, int> ingameBoosterAmount;
    std::map<BoosterType, int> ingameBoosterCost;
    float defaultZoomLevel = 0;
    float defaultCanvasScalingMatch = 0;
    std::vector<ResolutionOverride> resolutionOverrides;
    std::string adsGameIdIos;
    std::string adsGameIdAndroid;
    bool adsTestMode = false;
    int rewardedAdCoins = 0;
    std::vector<IapItem> iapItems;
    std::vector<DailyBonusItem> dailyBonus;
    int spinWheelCost = 0;
    int spinWheelCostIncrement = 0;
    std::vector<SpinWheelItem> spinWheelItems;
    AdvertSettings adverts;

    // The first override whose size equals the screen's exactly, or null.
    const ResolutionOverride* FindResolutionOverride(int screenWidth, int screenHeight) const;
    // Board zoom for a screen size: the matching override's zoomLevel, else defaultZoomLevel.
    float GetZoomLevel(int screenWidth, int screenHeight) const;

    // Points for a piece by its category, and for an element layer; defaultTileScore
    // when no override names it (defined with the scoring code).
    int GetTileScore(const Tile* tile) const;
    int GetElementScore(ElementType type) const;
};

}  // namespace Korvane::Game::Common
