#pragma once
// The bookkeeping of a bot run: one record per level attempt, and the rule that ends the run
// (--levels, --until-map, --max-attempts). It is told what the bot sees: a "Game" scene loaded, the
// game state of each frame, and what the screens show at the end.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "base/GameStage.h"

namespace gunman {

struct LevelAttempt {
    int map = -1;
    int savedIndex = -1;  // the saved map index the scene found: 31 after map 30's win, though the wrap loads map 1
    int stage = 0;
    int level = 0;
    std::string mode;
    std::string result;  // "won", "lost", "stuck" or "unfinished" (the run ended first); empty while it runs
    double simSeconds = 0;
    int kills = 0;
    int stars = 0;
    int deaths = 0;
    std::string boss;       // the boss's class name on a boss level
    float damageTaken = 0;  // health the player lost in the attempt
    bool doubled = false;  // the win's reward was doubled by a rewarded advert
    long rssKb = 0;        // the process's resident memory when the attempt ended
    long recordsKb = 0;    // of which the run's own attempt records (they grow with every level)
    bool saved = true;     // false when the store refused a write during the attempt
    int earned = 0;  // money credited during the attempt (the doubled reward too)
    int spent = 0;   // money spent in the shop before it
    int gun = 0;     // the weapon carried
    float health = 0;  // the player's saved health when the attempt began
    bool shopping = false;  // only a visit to the shop: the purchase reloads the level
    // The adaptive difficulty in force: the player's class and the enemies' scaling percentages.
    std::string difficulty;
    float enemyHealth = 0, enemyDamage = 0, enemySpeed = 0, enemyBulletSpeed = 0;
    // Enemies seen to die, by where they came from: placed in the map, spawned by its waves, the boss,
    // the bonus enemy.
    int killsPlaced = 0, killsSpawned = 0, killsBoss = 0, killsBonus = 0;
    // What the player had when the attempt began: money, diamonds and the weapons owned.
    int money = 0;
    int diamonds = 0;
    std::vector<int> owned;
    // The health lost to each source ("trap Saw", "Knife", "boss BossGolem", "shot BulletBomb"), and
    // the source of the blow behind each death.
    std::map<std::string, float> damageBySource;
    std::map<std::string, int> deathsBySource;
};

class BotRun {
public:
    // OutOfAttempts and Stuck end a run with exit code 3.
    enum class Verdict { Play, Done, OutOfAttempts, Stuck };

    // levels <= 0 and untilMap < 0 set no bound of their own.
    BotRun(int levels, int untilMap, int maxAttempts) : levels_(levels), untilMap_(untilMap), maxAttempts_(maxAttempts) {}

    // A "Game" scene was loaded: closes the attempt before it (a continue's reload closes it as a loss)
    // and decides whether the run goes on with the new one.
    Verdict OnLevelLoaded(const LevelAttempt& start, double now);
    // Every frame of play: the game state, the saved kill counter and the HUD's stars.
    void Observe(GameStage stage, double now, int kills, int stars);
    // The player's health as the bot sees it; every drop counts as damage taken.
    void ObserveHealth(float health);
    // The source of the health the player lost since the last look (the next ObserveHealth's drop).
    void BlameDamage(const std::string& source) { blame_ = source; }
    // The store's count of writes it could not keep; one more during an attempt marks it unsaved.
    void ObserveUnsavedWrites(std::uint64_t total);
    // The saved money as the bot sees it, every frame (before a new level is noted).
    void ObserveMoney(int money);
    // The bot bought a weapon for `price`: the reload that follows starts the same level again, and
    // the visit is not an attempt of its own.
    void NoteShopping(int price);
    // An enemy of the current attempt died ("placed", "spawned", "boss" or "bonus").
    void NoteKill(const char* source);
    // The last attempt's win had its reward doubled.
    void NoteDoubled();
    // The run ends: an attempt still being played is recorded as "unfinished".
    void Finish(double now);
    // An attempt that makes no progress (no kill, no death, no end) for this much game time is recorded
    // as "stuck", and the run ends. While game time stands still (an advert or a card nobody closes)
    // the wall clock counts instead.
    Verdict CheckStall(double now, double limitSeconds);
    // The frame's wall clock (unscaled time), before anything else is observed in the frame.
    void SetWallClock(double wall) { wall_ = wall; }

    int finished() const;
    const std::vector<LevelAttempt>& attempts() const { return attempts_; }
    gm::Json ToJson() const;

private:
    void Close(LevelAttempt& a, const char* result, double now);
    // A death seen this frame is put down to the blow last seen (this frame's included).
    void NoteDeathBlow(LevelAttempt& a);

    int levels_;
    int untilMap_;
    int maxAttempts_;
    std::vector<LevelAttempt> attempts_;
    double startedAt_ = 0;
    double progressAt_ = 0;  // the last kill, death or start of the current attempt
    double wall_ = 0;
    double progressWall_ = 0;  // ... on the wall clock
    bool dead_ = false;  // the current attempt is in a death (continue offer or failure)
    float lastHealth_ = -1;  // unknown until the first look
    std::string blame_;      // what dealt the drop about to be observed
    std::string lastBlow_;   // what dealt the attempt's last drop
    bool deathPending_ = false;  // a death whose blow is still to be named
    std::uint64_t unsavedWrites_ = 0;
    int money_ = 0;          // the saved money last seen
    int moneyAtStart_ = 0;   // ... when the attempt began
};

} // namespace gunman
