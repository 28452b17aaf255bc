// Decoration that carries no information (a breathing logo, hopping monsters, a turning
// light) plays while the player is about and settles into its rest pose once nothing
// has been touched for a while, so that a screen left alone stops changing, is not
// drawn again and the process sleeps. Any input brings the motion back.
//
// Motion that tells the player something (timers, hints, falling pieces, popups) does
// not use this: it runs until it ends.
#pragma once
#include "engine/Object.h"

namespace Engine {

class World;

namespace Ambient {
inline constexpr double kRestSeconds = 10;     // without input before decoration settles
inline constexpr float kSettleSeconds = 1.6f;  // from full motion down to the rest pose
inline constexpr float kWakeSeconds = 0.5f;    // from the rest pose back to full motion

// Whether the player has left the screen alone long enough for decoration to rest.
bool Away(World& world);
}  // namespace Ambient

// A component whose per-frame motion is scaled by how present the player is. Between
// full motion and rest the scale eases (zero slope at both ends), so the motion fades
// out and in rather than stopping or starting with a jump.
class AmbientMotion : public Component {
public:
    void Update() final;
    // 1: full motion; 0: the rest pose.
    float amount() const;
    bool resting() const { return resting_; }

protected:
    // One frame: `deltaTime` game seconds and `amount` of the motion. Once the amount
    // has reached 0 this runs one last time, then not until the player is back.
    virtual void Animate(float deltaTime, float amount) = 0;

private:
    float level_ = 1;  // linear; amount() eases it
    bool resting_ = false;
};

}  // namespace Engine
