#pragma once
// The player's saved choices for how play feels, each read through one accessor: the music's volume
// ("MusicVolume", 0..1, default 1; the sound switch still silences everything) and whether the camera
// shakes on hits and blasts ("ScreenShake", 1 on, 0 off; default on).
namespace FeelSettings {

float MusicVolume();
bool ScreenShake();

} // namespace FeelSettings
