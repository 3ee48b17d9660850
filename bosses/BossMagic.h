#pragma once
// The sorcerer: stands, faces the player and, each time its delay runs out, casts one of three
// spells at random: a straight bolt, a shower of five meteors over the arena's fixed area, or a ring
// of ten bolts. Its animations release the bolt and the ring; the shower falls at once.
#include "bosses/BossController.h"
#include "engine/content/Prefab.h"

namespace gunman {

class WindUpMark;

class BossMagic : public BossController {
public:
    gm::PrefabRef bombObj;
    gm::PrefabRef meteorObj;
    gm::Ref<gm::GameObject> attackPosition;
    float delayTime = 0;
    // Its wind-ups: a line along the bolt's way, a ring where the ten bolts burst out.
    gm::Ref<WindUpMark> boltMark;
    gm::Ref<WindUpMark> ringMark;

    // The meteors' area in world coordinates: whole numbers x in [min, max], z in [min, max].
    static constexpr int kMeteorMinX = -10;
    static constexpr int kMeteorMaxX = 9;
    static constexpr int kMeteorMinZ = -30;
    static constexpr int kMeteorMaxZ = -11;
    static constexpr float kMeteorHeight = 0.1f;
    static constexpr int kMeteors = 5;
    static constexpr int kRingBolts = 10;
    static constexpr float kRingRaise = 1;
    // The shortest pause between two spells, whatever the template says.
    static constexpr float kMinDelay = 0.5f;
    // The least timeDelayAttack that content may give it.
    static constexpr float kMinTimeDelayAttack = 1;

    void Start() override;
    void UpdateCharacter() override;
    void Describe(gm::Fields& f) override;

    // Releases of its animations (the shower is cast at once).
    void CreateBomb();
    void CreateBomb2();
    void CreateBomb3();

    // The spell of a draw r in [1, 100]: 1 bolt, 2 shower, 3 ring.
    static int SpellOf(int r) { return r <= 50 ? 1 : r <= 80 ? 2 : 3; }

private:
    void WakeUp() override { canAttack = true; }
    void AttackBehavior();
};

} // namespace gunman
