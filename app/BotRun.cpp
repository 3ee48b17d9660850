/*
 * Keeps a list of level attempts, the last one being current, and turns it into JSON. An empty
 * result means the attempt is open; Close fills it once, and kills, stars and damage stop counting
 * there, while money, a doubled reward and refused writes still reach the last record. Observe
 * notices a death and ObserveHealth names its blow, so a frame sets the wall clock first, then
 * observes the stage, then gives the blame and looks at the health.
 */
#include "app/BotRun.h"

#include "app/ProcessMemory.h"
#include "engine/core/Log.h"

namespace gunman {

// The flag is cleared before counting, so one death adds one entry however many callers come by.
void BotRun::NoteDeathBlow(LevelAttempt& a) {
    if (!deathPending_) return;
    deathPending_ = false;
    ++a.deathsBySource[lastBlow_.empty() ? "unknown" : lastBlow_];
}

void BotRun::Close(LevelAttempt& a, const char* result, double now) {
    // The first result stands: a won level stays "won" when the next load tries to close it as
    // "lost".
    if (!a.result.empty()) return;
    a.result = result;
    a.simSeconds = now - startedAt_;
    // Memory per level, for soaks: the records' own share is told apart so growth elsewhere shows.
    a.rssKb = ResidentKb();
    std::size_t records = attempts_.capacity() * sizeof(LevelAttempt);
    for (const LevelAttempt& each : attempts_) records += each.mode.capacity() + each.result.capacity() + each.boss.capacity();
    a.recordsKb = static_cast<long>(records / 1024);
}

int BotRun::finished() const {
    int n = 0;
    for (const LevelAttempt& a : attempts_) n += !a.result.empty();
    return n;
}

BotRun::Verdict BotRun::OnLevelLoaded(const LevelAttempt& start, double now) {
    int spent = 0;
    // A shop visit's record is dropped and its spending handed on: buying for 300, then for 200
    // after the reload, leaves the attempt finally played with 500 spent.
    if (!attempts_.empty() && attempts_.back().shopping) {
        spent = attempts_.back().spent;
        attempts_.pop_back();
    }
    if (!attempts_.empty()) {
        NoteDeathBlow(attempts_.back());
        Close(attempts_.back(), "lost", now);
    }
    const int done = finished();
    // With a bound of 31, a saved index of 31 ends the run even though the map loaded is 1.
    const int reached = start.savedIndex >= 0 ? start.savedIndex : start.map;
    // The run's own goals are tested before the attempt limit, so reaching one on the last allowed
    // attempt gives Done.
    if (untilMap_ >= 0 && reached >= untilMap_) return Verdict::Done;
    if (levels_ > 0 && done >= levels_) return Verdict::Done;
    if (done >= maxAttempts_) {
        gm::Log::Warningf("The bot used all {} level attempts", maxAttempts_);
        return Verdict::OutOfAttempts;
    }
    attempts_.push_back(start);
    attempts_.back().result.clear();
    attempts_.back().spent = spent;
    attempts_.back().earned = 0;
    moneyAtStart_ = money_;
    startedAt_ = now;
    progressAt_ = now;
    progressWall_ = wall_;
    dead_ = false;
    // Forgetting the old health keeps a lower starting health in the new attempt from counting as
    // damage.
    lastHealth_ = -1;
    lastBlow_.clear();
    return Verdict::Play;
}

void BotRun::Observe(GameStage stage, double now, int kills, int stars) {
    if (attempts_.empty()) return;
    LevelAttempt& a = attempts_.back();
    NoteDeathBlow(a);  // a death no look at the health followed
    if (!a.result.empty()) return;
    const bool dead = stage == GameStage::WaitContinue || stage == GameStage::GameOver;
    if (kills != a.kills || (dead && !dead_)) {
        progressAt_ = now;
        progressWall_ = wall_;
    }
    a.kills = kills;
    // Only the change into a dead stage counts: WaitContinue followed directly by GameOver is one
    // death.
    if (dead && !dead_) {
        ++a.deaths;
        // Its blow is seen by the look at the health that follows, in the same frame.
        deathPending_ = true;
    }
    dead_ = dead;
    if (stage == GameStage::GameCompleted) {
        a.stars = stars;
        Close(a, "won", now);
    } else if (stage == GameStage::GameOver) {
        Close(a, "lost", now);
    }
}

void BotRun::ObserveHealth(float health) {
    if (attempts_.empty()) return;
    LevelAttempt& a = attempts_.back();
    // Only drops add up: health seen as 5, 3, 4, 2 gives 4 damage, as the heal is not taken off.
    if (lastHealth_ >= 0 && health < lastHealth_) {
        const std::string blow = blame_.empty() ? "unknown" : blame_;
        if (a.result.empty()) {
            a.damageTaken += lastHealth_ - health;
            a.damageBySource[blow] += lastHealth_ - health;
        }
        // The blow that ended it may land in the frame the result is seen.
        if (a.result.empty() || deathPending_) lastBlow_ = blow;
    }
    lastHealth_ = health;
    // Blame lasts for one look, so a source named without a drop is not charged with a later one.
    blame_.clear();
    // This must follow the update of lastBlow_, or the death would go to the blow before.
    NoteDeathBlow(a);
}

void BotRun::ObserveUnsavedWrites(std::uint64_t total) {
    // Writes of a win land a few frames after the end screen shows: still this attempt's.
    if (!attempts_.empty() && total > unsavedWrites_) attempts_.back().saved = false;
    // Kept up to date even with no attempt open, so earlier refusals are not held against the
    // first one.
    unsavedWrites_ = total;
}

void BotRun::ObserveMoney(int money) {
    money_ = money;
    // Counted on after the result: the end screen's doubled reward comes after the win.
    if (!attempts_.empty() && !attempts_.back().shopping) attempts_.back().earned = money - moneyAtStart_;
}

void BotRun::NoteShopping(int price) {
    if (attempts_.empty()) return;
    attempts_.back().shopping = true;
    attempts_.back().spent += price;
}

void BotRun::NoteDoubled() {
    if (!attempts_.empty()) attempts_.back().doubled = true;
}

void BotRun::Finish(double now) {
    // A shop visit nobody played on from leaves no record.
    if (!attempts_.empty() && attempts_.back().shopping) attempts_.pop_back();
    if (!attempts_.empty()) {
        NoteDeathBlow(attempts_.back());
        Close(attempts_.back(), "unfinished", now);
    }
}

// Either clock running past the limit is enough; exactly at the limit still plays on.
BotRun::Verdict BotRun::CheckStall(double now, double limitSeconds) {
    if (attempts_.empty() || !attempts_.back().result.empty() ||
        (now - progressAt_ <= limitSeconds && wall_ - progressWall_ <= limitSeconds))
        return Verdict::Play;
    Close(attempts_.back(), "stuck", now);
    return Verdict::Stuck;
}

void BotRun::NoteKill(const char* source) {
    if (attempts_.empty() || !attempts_.back().result.empty()) return;
    LevelAttempt& a = attempts_.back();
    const std::string_view s(source);
    // Any word other than the three tested counts as placed.
    int& count = s == "boss" ? a.killsBoss : s == "bonus" ? a.killsBonus : s == "spawned" ? a.killsSpawned : a.killsPlaced;
    ++count;
}

gm::Json BotRun::ToJson() const {
    gm::Json list = gm::Json::array();
    for (const LevelAttempt& a : attempts_) {
        gm::Json j = gm::Json::object();
        j["map"] = a.map;
        j["stage"] = a.stage;
        j["level"] = a.level;
        j["mode"] = a.mode;
        j["result"] = a.result.empty() ? "unfinished" : a.result;
        j["simSeconds"] = a.simSeconds;
        j["kills"] = a.kills;
        j["stars"] = a.stars;
        j["deaths"] = a.deaths;
        if (!a.boss.empty()) j["boss"] = a.boss;
        j["damageTaken"] = a.damageTaken;
        j["doubled"] = a.doubled;
        // Written only when false, so a reader takes a missing key as true; boss and difficulty
        // are likewise left out when empty.
        if (!a.saved) j["saved"] = false;
        j["rssKb"] = a.rssKb;
        j["recordsKb"] = a.recordsKb;
        j["earned"] = a.earned;
        j["spent"] = a.spent;
        j["gun"] = a.gun;
        j["health"] = a.health;
        if (!a.difficulty.empty())
            j["difficulty"] = {{"class", a.difficulty}, {"health", a.enemyHealth}, {"damage", a.enemyDamage},
                               {"speed", a.enemySpeed}, {"bulletSpeed", a.enemyBulletSpeed}};
        j["killsBySource"] = {{"placed", a.killsPlaced}, {"spawned", a.killsSpawned}, {"boss", a.killsBoss},
                              {"bonus", a.killsBonus}};
        j["money"] = a.money;
        j["diamonds"] = a.diamonds;
        j["owned"] = a.owned;
        gm::Json damage = gm::Json::object();
        for (const auto& [source, lost] : a.damageBySource) damage[source] = lost;
        j["damageBySource"] = std::move(damage);
        gm::Json deaths = gm::Json::object();
        for (const auto& [source, n] : a.deathsBySource) deaths[source] = n;
        j["deathsBySource"] = std::move(deaths);
        list.push_back(std::move(j));
    }
    return list;
}

} // namespace gunman
