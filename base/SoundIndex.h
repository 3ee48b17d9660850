#pragma once

namespace gunman {

// The places in the sound player's table that the game plays by number (the table itself is content).
namespace SoundIndex {
constexpr int PlayerDeath = 0;
constexpr int EnemyDeath = 1;
constexpr int HealthPickup = 3;
constexpr int CaseOpened = 5;
constexpr int Door = 7;
constexpr int MeleeBlow = 8;
constexpr int Hit = 9;
constexpr int Reward = 10;
constexpr int BossArea = 11;
constexpr int Music = 12;
constexpr int BossMusic = 13;
constexpr int Click = 14;
// The loading scene's table holds only its music.
constexpr int LoadingMusic = 0;
} // namespace SoundIndex

} // namespace gunman
