/*
 * Runs the coins of a money drop, which are the child objects of its node. PlayFx puts each child
 * back at its rest position, sends it outwards with MoveOut and starts one MoveIn coroutine for
 * it. MoveIn waits out the burst, waits for the player to come near, flies the coin to him,
 * credits its value and calls Landed. The coroutines share inFlight_, and the one that brings it
 * to zero switches the whole drop off.
 */
#include "ui/MoneyDrop.h"

#include <cmath>

#include "base/IPlayer.h"
#include "config/DataConfigFirebase.h"
#include "game/CoinScale.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EaseNames.h"
#include "engine/content/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "base/Utils.h"
#include "sdk/AnalyticCommonParam.h"
#include "ui/UI.h"

namespace gunman {

GM_REGISTER_COMPONENT(MoneyDrop)

void MoneyDrop::Describe(gm::Fields& f) {
    f.Field("speedOut", speedOut).Field("speedIn", speedIn);
    // At zero the flight's progress would never reach 1 and MoveIn would never finish.
    f.Refuse(!(speedIn > 0), "speedIn", "must be above 0 (units per second)");
    f.Refuse(!(speedOut >= 0), "speedOut", "must not be below 0");
    f.Field("distanceMin", distanceMin).Field("distanceMax", distanceMax);
    f.Refuse(distanceMax < distanceMin, "distanceMax", "must not be below distanceMin");
    f.Field("outEase", outEase).Field("moveCurve", moveCurve);
}

void MoneyDrop::PlayFx() {
    inFlight_ = 0;
    const auto& coins = transform().children();
    // A drop taken back from the pool has its coins where they landed last time: each one starts
    // again from where the template put it.
    if (restPositions_.size() != coins.size()) {
        restPositions_.clear();
        // Taken before any tween has moved the coins, so the first burst records the template's
        // layout; later bursts reuse it while the number of children stays the same.
        for (gm::Transform* child : coins) restPositions_.push_back(child->localPosition());
    }
    for (size_t i = 0; i < coins.size(); ++i) {
        gm::GameObject& coin = coins[i]->gameObject();
        // A tween left from an earlier burst would pull the coin away from the position set next.
        gm::Tweens::KillTweens(coin.transform());
        coin.transform().SetLocalPosition(restPositions_[i]);
        MoveOut(coin);
        ++inFlight_;
        StartCoroutine(MoveIn(gm::Ref<gm::GameObject>(&coin)));
    }
}

void MoneyDrop::MoveOut(gm::GameObject& obj) {
    const gm::Vec3 p = transform().position();
    obj.SetActive(true);
    gm::Transform& t = obj.transform();
    const float x = gm::Random::Range(p.x + distanceMin, p.x + distanceMax);
    t.SetEulerAngles({0, static_cast<float>(gm::Random::Range(0, 180)), 0});
    gm::Tweens::DOLocalMoveX(t, x, speedOut).SetEase(outEase);
    const float z = gm::Random::Range(p.z + distanceMin, p.z + distanceMax);
    gm::Tweens::DOLocalMoveZ(t, z, speedOut).SetEase(outEase);
}

gm::Routine MoneyDrop::MoveIn(gm::Ref<gm::GameObject> obj) {
    float t = 0;
    gm::WaitForSeconds burst{speedOut};
    co_await burst;
    // The coin may have been destroyed during the wait; it then ends here without a credit.
    if (!obj) co_return;
    const gm::Vec3 start = obj->transform().position();
    auto player = [] { return IPlayer::Find(); };
    while (!player()) {
        gm::NextFrame frame;
        co_await frame;
    }
    const float distance = glm::length(transform().position() - player()->Position());
    if (distance > kCreditAtOnceDistance) {
        // Progress per second, fixed for the whole flight: 6 units away at speedIn 12 gives 2, so
        // the coin arrives after half a second.
        const float rate = speedIn / distance;
        for (;;) {
            IPlayer* p = player();
            if (p && glm::length(transform().position() - p->Position()) <= kFlyDistance) break;
            gm::NextFrame frame;
            co_await frame;
        }
        while (t < 1) {
            t += rate * gm::Time::deltaTime();
            IPlayer* p = player();
            if (p && obj) {
                const float k = moveCurve.Evaluate(std::fmin(t, 1.0f));
                // The player's position is read again each frame, so the coin follows him as he
                // moves and ends on him at k = 1 with the default curve. While there is no player
                // the coin stands still but t goes on.
                obj->transform().SetPosition(start + (p->Position() - start) * k);
            }
            gm::NextFrame frame;
            co_await frame;
        }
    }
    Credit(CoinValue(scene().Service<CoinScale>().value));
    if (obj) Landed(*obj);
}

void MoneyDrop::Landed(gm::GameObject& obj) {
    obj.SetActive(false);
    // Each coin but the last stops here.
    if (--inFlight_ > 0) return;
    // The last coin is in: back to the origin, and to the pool.
    transform().SetPosition({0, 0, 0});
    gameObject()->SetActive(false);
}

// A remote value of 7.9 at scale 1.5 gives (7 + 5) * 1.5 = 18. Values below -5 are raised to -5,
// so a coin is worth 0 at the least with a scale that isn't negative; the upper limit of 1e6 keeps
// the sum small before the conversion to int.
int MoneyDrop::CoinValue(float scale) {
    const float remote = DataConfigFirebase::GetTotalMoneyFirebase();
    // A damaged or absurd remote value is worth nothing extra rather than a wrapped number.
    const double whole = std::isfinite(remote) ? std::trunc(static_cast<double>(remote)) : 0.0;
    const double clamped = std::fmax(-kCoinBase, std::fmin(whole, 1e6));
    return static_cast<int>(std::llround((clamped + kCoinBase) * static_cast<double>(scale)));
}

void MoneyDrop::Credit(int value) {
    Utils::AddMoney(value);
    // Without a player the money is still saved, but the level's earnings and the analytics total
    // stay as they were.
    if (IPlayer* p = IPlayer::Find()) {
        p->AddEarnedMoney(value);
        AnalyticCommonParam::Instance().totalEarnMoney = p->EarnedMoney();
    }
    if (UIController* ui = UI::Instance()) ui->UpdateMoney();
}

} // namespace gunman
