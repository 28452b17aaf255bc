// The names under which RegisterArt puts every picture into the ImageRegistry.
// Board pictures are drawn on a 1 x 1 cell (pieces leave a small margin so neighbours
// do not touch); effect pictures are white so that a sprite colour can tint them (the
// ice shard and the chocolate crumb keep their own colours).
#pragma once
#include <array>
#include <string>

namespace Korvane::Art::Names {

// Monsters, indexed by CandyColor: Blue 0, Green 1, Orange 2, Purple 3, Red 4, Yellow 5.
// Each colour has its own silhouette (round, rounded square, triangle, diamond, heart,
// star) and lightness, so the board also reads in greyscale.
inline constexpr std::array<const char*, 6> kColorNames{"blue", "green", "orange", "purple", "red", "yellow"};
inline std::string Candy(int color) { return std::string("candy_") + kColorNames.at(color); }
inline std::string StripedH(int color) { return Candy(color) + "_striped_h"; }
inline std::string StripedV(int color) { return Candy(color) + "_striped_v"; }
inline std::string Wrapped(int color) { return Candy(color) + "_wrapped"; }
inline constexpr const char* kColorBomb = "color_bomb";  // the vaccine vial

// Element layers. Honey and syrup lie behind the piece, ice is drawn over it.
inline constexpr const char* kHoney = "honey";
inline constexpr const char* kIce = "ice";
inline constexpr const char* kSyrup1 = "syrup1";
inline constexpr const char* kSyrup2 = "syrup2";
// Blockers and collectables.
inline constexpr const char* kMarshmallow = "marshmallow";
inline constexpr const char* kChocolate = "chocolate";
inline constexpr const char* kUnbreakable = "unbreakable";
inline constexpr const char* kCherry = "cherry";
inline constexpr const char* kWatermelon = "watermelon";
// Board cells (dark where x + y is even) and the level-1 dimming child of a piece.
inline constexpr const char* kBgLight = "bg_light";
inline constexpr const char* kBgDark = "bg_dark";
// A playable cell that nothing can fall into while a blocker stands above it: a sunken
// slot, so that it reads as waiting, not as a piece gone missing.
inline constexpr const char* kWaitingCell = "waiting_cell";
inline constexpr const char* kTutorialOutline = "tutorial_outline";
inline constexpr const char* kHintHand = "hint_hand";  // the tutorial's pointing hand
// The tray under the board's cells; drawn at the size asked, any shape, corners kept round.
inline constexpr const char* kBoardFrame = "board_frame";

// Effects, white for tinting: a soft dot, a four-point sparkle, a star, a shock ring, a
// line-clear beam (8 : 1), a cloud puff, an ice shard, a liquid drop, a chocolate crumb,
// light rays behind prizes.
inline constexpr const char* kParticle = "particle";
inline constexpr const char* kSpark = "spark";
inline constexpr const char* kStar = "star";
inline constexpr const char* kRing = "ring";
inline constexpr const char* kStripeBeam = "stripe_beam";
inline constexpr const char* kPuff = "puff";
inline constexpr const char* kShard = "shard";
inline constexpr const char* kDrop = "drop";
inline constexpr const char* kCrumb = "crumb";
inline constexpr const char* kRays = "rays";

// Screens. The panel and the buttons are nine-slice (ImageSource::border).
inline constexpr const char* kBackgroundGradient = "background_gradient";  // 9 : 16
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kPanelInset = "panel_inset";  // a sunken well inside a panel
inline constexpr const char* kButtonGreen = "button_green";
inline constexpr const char* kButtonOrange = "button_orange";
inline constexpr const char* kButtonBlue = "button_blue";
inline constexpr const char* kButtonRed = "button_red";
inline constexpr const char* kButtonGrey = "button_grey";    // a disabled button
inline constexpr const char* kButtonRound = "button_round";  // round blue icon button
inline constexpr const char* kStarFilled = "star_filled";
inline constexpr const char* kStarEmpty = "star_empty";
inline constexpr const char* kIconCoin = "icon_coin";
inline constexpr const char* kIconHeart = "icon_heart";
inline constexpr const char* kIconHeartEmpty = "icon_heart_empty";
inline constexpr const char* kIconMoves = "icon_moves";
inline constexpr const char* kIconClock = "icon_clock";
inline constexpr const char* kIconPause = "icon_pause";
inline constexpr const char* kIconSound = "icon_sound";
inline constexpr const char* kIconSoundOff = "icon_sound_off";
inline constexpr const char* kIconMusic = "icon_music";
inline constexpr const char* kIconMusicOff = "icon_music_off";
inline constexpr const char* kIconSettings = "icon_settings";
inline constexpr const char* kIconClose = "icon_close";
inline constexpr const char* kIconPlus = "icon_plus";
inline constexpr const char* kIconPlusDisabled = "icon_plus_disabled";  // grey: nothing to buy
inline constexpr const char* kIconLock = "icon_lock";
inline constexpr const char* kIconPlay = "icon_play";
inline constexpr const char* kIconGift = "icon_gift";
inline constexpr const char* kIconAdvert = "icon_advert";             // a film clapper: watch an advert
inline constexpr const char* kProgressBarBg = "progress_bar_bg";      // 8 : 1, nine-slice
inline constexpr const char* kProgressBarFill = "progress_bar_fill";  // 8 : 1, nine-slice
inline constexpr const char* kGoalTick = "goal_tick";
inline constexpr const char* kGoalCross = "goal_cross";
inline constexpr const char* kAvatarGirl = "avatar_girl";
inline constexpr const char* kAvatarBoy = "avatar_boy";
inline constexpr const char* kAvatar = "avatar";  // the same picture as avatar_girl
// The prize wheel: eight segments from the top, clockwise, coloured BlueDark, Green,
// Yellow, Orange, Pink, Red, Purple, BlueLight; its pointer sits above segment 0.
inline constexpr const char* kWheel = "wheel";
inline constexpr const char* kWheelPointer = "wheel_pointer";
// Level map buttons: the next level to play, a played level, a locked level.
inline constexpr const char* kLevelButtonCurrent = "level_button_current";
inline constexpr const char* kLevelButtonPlayed = "level_button_played";
inline constexpr const char* kLevelButtonLocked = "level_button_locked";
// Boosters by BoosterType: Lollipop ("First Aid"), Bomb, Switch, ColorBomb ("Vaccine").
inline constexpr const char* kBoosterLollipop = "booster_lollipop";
inline constexpr const char* kBoosterBomb = "booster_bomb";
inline constexpr const char* kBoosterSwitch = "booster_switch";
inline constexpr const char* kBoosterColorBomb = "booster_color_bomb";
// Compliments by ComplimentType (3 : 1).
inline constexpr const char* kComplimentGood = "compliment_good";
inline constexpr const char* kComplimentSuper = "compliment_super";
inline constexpr const char* kComplimentYummy = "compliment_yummy";
// Coin packs by CoinIcon, VerySmall 0 to VeryLarge 5: "coins_0" ... "coins_5".
inline std::string CoinPack(int icon) { return "coins_" + std::to_string(icon); }
// Daily bonus day tiles.
inline constexpr const char* kDailyActive = "daily_active";
inline constexpr const char* kDailyInactive = "daily_inactive";
inline constexpr const char* kLogo = "logo";  // "Monster Match" title, 2 : 1

// The level map: a meadow 9 : 16 that tiles upwards without a seam, the path's stepping
// stones (10 : 7) and the scenery beside it (tree 10 : 13, bush 8 : 5, candy house 1 : 1,
// pond 26 : 15).
inline constexpr const char* kMapBackground = "map_background";
inline constexpr const char* kMapPathStone = "map_path_stone";
inline constexpr const char* kMapTree = "map_tree";
inline constexpr const char* kMapBush = "map_bush";
inline constexpr const char* kMapHouse = "map_house";
inline constexpr const char* kMapPond = "map_pond";
// The title screen's landscape, 9 : 16.
inline constexpr const char* kHomeBackground = "home_background";
// Settings: an on/off switch (2 : 1) and the ring around the chosen avatar.
inline constexpr const char* kSwitchOn = "switch_on";
inline constexpr const char* kSwitchOff = "switch_off";
inline constexpr const char* kSelectRing = "select_ring";

}  // namespace Korvane::Art::Names
