// Sound recipes: the shipped ones synthesise to audible clips of their length; the synthesiser's
// oscillators, sweeps, notes, envelopes and filters do what the recipe says; bad recipes report the
// member at fault and still give a short silent clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "AudioTestUtil.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// Turns recipe JSON into samples and measures them instead of comparing them with stored audio.
// Recipe text is parsed and rendered directly for the synthesiser tests, while the shipped and the
// faulty recipes go through AudioClip::Load, which adds file lookup, logging and the silent
// fallback. Pitch is measured by counting sign changes and loudness by root mean square, both over
// a window in seconds. The expected numbers are derived from the recipe's own values at this
// sample rate.
constexpr int kRate = AudioClip::kSampleRate;

// Parses and renders recipe text without a file or a clip. A parse error is an EXPECT, because
// gtest's ASSERT macros need a function that returns void, so rendering still goes ahead after
// one.
std::vector<float> Render(const std::string& recipeText) {
    std::string error;
    Json doc = ParseContentJson(recipeText, error);
    SoundRecipe recipe;
    EXPECT_TRUE(SoundRecipe::Parse(doc, recipe, error)) << error;
    return SoundSynth::Render(recipe, kRate);
}

// Sign changes between from and to seconds: twice the frequency of a tone.
int Crossings(const std::vector<float>& s, float from, float to) {
    // Each sample is compared with the one before it, so the loop starts at a + 1, and b is cut to
    // the sample count so that a window past the end reads nothing. Zero counts as positive. A 441
    // Hz tone over 0.5 s gives about 2 * 441 * 0.5 = 441 changes.
    int n = 0;
    size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

float Rms(const std::vector<float>& s, float from, float to) {
    double sum = 0;
    size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (size_t i = a; i < b; ++i) sum += s[i] * s[i];
    // An empty window, such as one that starts past the last sample, gives 0 instead of dividing
    // by zero. A full-scale sine gives about 0.707.
    return b > a ? static_cast<float>(std::sqrt(sum / (b - a))) : 0.0f;
}

TEST(SoundRecipeTest, EveryShippedRecipeIsAnAudibleClipOfItsLength) {
    namespace fs = std::filesystem;
    const fs::path dir = Resources::DefaultContentRoot() / "resources" / "Sound";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Other files in the folder are passed over and not counted.
        if (entry.path().extension() != ".json") continue;
        ++count;
        // Load takes a path below the resources folder without the extension, so the stem is
        // joined to the folder name.
        const std::string path = "Sound/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        Json doc;
        SoundRecipe recipe;
        std::string error;
        ASSERT_TRUE(Resources::ReadDocument(entry.path(), doc, error)) << error;
        // The recipe is parsed here as well as inside Load, because its Duration is what the
        // clip's length is checked against.
        ASSERT_TRUE(SoundRecipe::Parse(doc, recipe, error)) << error;
        AudioClipPtr clip = AudioClip::Load(path, error);
        ASSERT_TRUE(clip);
        EXPECT_EQ(error, "");
        EXPECT_EQ(clip->name(), entry.path().stem().string());
        // The length may differ by one sample, since a duration need not fall on a whole sample.
        EXPECT_NEAR(clip->length(), recipe.Duration(), 1.0 / kRate);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_NEAR(clip->Peak(), 0.9f, 1e-3);  // brought to the common level
        EXPECT_GT(Rms(clip->data(), 0, clip->length()), 0.02f) << "a click, not a sound";
        EXPECT_LT(std::abs(clip->data().back()), 0.05f) << "ends with a click";
        EXPECT_TRUE(std::all_of(clip->data().begin(), clip->data().end(), [](float s) { return std::isfinite(s); }));
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

TEST(SoundRecipeTest, OscillatorsPlayTheirFrequency) {
    for (const char* wave : {"Sine", "Square", "Saw", "Triangle"}) {
        SCOPED_TRACE(wave);
        // With peak 0 the layer keeps its own level instead of being scaled to a common one.
        // Attack and release of 0 keep full level from the first sample to the last, so the
        // loudness below depends on the waveform alone.
        auto s = Render(std::string(R"({ "peak": 0, "layers": [ { "wave": ")") + wave +
                        R"(", "length": 0.5, "frequency": 441, "envelope": { "attack": 0, "release": 0 } } ] })");
        ASSERT_EQ(s.size(), static_cast<size_t>(kRate / 2));
        EXPECT_NEAR(Crossings(s, 0, 0.5f), 441, 3);
        // At full level a square has 1, a sine about 0.707, and saw and triangle about 0.577, so
        // 0.5 lies below all four.
        EXPECT_GT(Rms(s, 0, 0.5f), 0.5f);
    }
    auto noise = Render(R"({ "layers": [ { "wave": "Noise", "length": 0.5 } ] })");
    // Half of the 22050 samples would be about 11000 changes; the bound leaves room for chance.
    EXPECT_GT(Crossings(noise, 0, 0.5f), 10000) << "white noise changes sign about every other sample";
}

TEST(SoundRecipeTest, SweepsAndNotesChangeThePitchOverTheLayer) {
    auto sweep = Render(R"({ "layers": [ { "length": 1, "frequency": 2000, "frequencyEnd": 200 } ] })");
    // The window is short enough to use the pitch at its middle, t = 0.05: 2000 * 0.1^0.05 is
    // about 1783 Hz, or some 357 changes in 0.1 s.
    EXPECT_NEAR(Crossings(sweep, 0, 0.1f), 2 * 0.1 * 2000 * std::pow(0.1, 0.05), 20);  // exponential: 2000·0.1^(t)
    // The same at t = 0.95: about 224 Hz, or 45 changes.
    EXPECT_NEAR(Crossings(sweep, 0.9f, 1.0f), 2 * 0.1 * 200 / std::pow(0.1, 0.05), 8);

    auto linear = Render(R"({ "layers": [ { "length": 1, "frequency": 2000, "frequencyEnd": 200, "sweep": "Linear" } ] })");
    // Halfway, a linear sweep is at 1100 Hz, 220 changes in 0.1 s. An exponential one would be
    // near 632 Hz there, about 126 changes, so the middle tells the two apart.
    EXPECT_NEAR(Crossings(linear, 0.45f, 0.55f), 2 * 0.1 * 1100, 6);

    // The last note holds to the end of the layer.
    auto notes = Render(R"({ "layers": [ { "wave": "Square", "length": 1, "notes": [400, 800], "noteLength": 0.25 } ] })");
    // The windows stay 0.02 s clear of the change of note at 0.25 s and of the layer's ends. 0.21
    // s at 400 Hz gives 168 changes.
    EXPECT_NEAR(Crossings(notes, 0.02f, 0.23f), 2 * 0.21 * 400, 4);
    // 0.71 s at 800 Hz gives 1136 changes. Going back to the first note after 0.5 s would give far
    // fewer.
    EXPECT_NEAR(Crossings(notes, 0.27f, 0.98f), 2 * 0.71 * 800, 6);
}

TEST(SoundRecipeTest, EnvelopeFilterAndStartShapeTheSound) {
    auto decaying = Render(R"({ "layers": [ { "length": 1, "frequency": 300,
        "envelope": { "attack": 0.01, "decay": 0.5, "sustain": 0, "release": 0 } } ] })");
    EXPECT_GT(Rms(decaying, 0.01f, 0.1f), 0.4f);
    // Attack and decay end at 0.51 s, and a sustain of 0 leaves silence after that.
    EXPECT_LT(Rms(decaying, 0.55f, 1.0f), 1e-4f);

    auto sustained = Render(R"({ "peak": 0, "layers": [ { "length": 1, "frequency": 300,
        "envelope": { "attack": 0, "decay": 0.1, "sustain": 0.5, "release": 0.2 } } ] })");
    // The window lies between the end of the decay at 0.1 s and the start of the release at 0.8 s.
    // A sine held at 0.5 gives 0.5 * 0.707, about 0.354.
    EXPECT_NEAR(Rms(sustained, 0.2f, 0.8f), 0.5f * std::sqrt(0.5f), 0.01f);
    EXPECT_LT(Rms(sustained, 0.98f, 1.0f), 0.05f);

    auto white = Render(R"({ "layers": [ { "wave": "Noise", "length": 0.5 } ] })");
    auto dark = Render(R"({ "layers": [ { "wave": "Noise", "length": 0.5, "filter": { "type": "LowPass", "cutoff": 400 } } ] })");
    auto bright = Render(R"({ "layers": [ { "wave": "Noise", "length": 0.5, "filter": { "type": "HighPass", "cutoff": 8000 } } ] })");
    // Filters are checked by sign changes, not loudness: taking out the highs leaves slow swings
    // with few changes, and taking out the lows leaves many.
    EXPECT_LT(Crossings(dark, 0, 0.5f), Crossings(white, 0, 0.5f) / 5);
    EXPECT_GT(Crossings(bright, 0, 0.5f), Crossings(dark, 0, 0.5f) * 5);

    auto late = Render(R"({ "layers": [ { "start": 0.3, "length": 0.1, "frequency": 500 } ] })");
    // The rendered length is start plus length, 0.3 + 0.1 s, and the samples before the start are
    // exactly 0.
    ASSERT_EQ(late.size(), static_cast<size_t>(0.4 * kRate));
    EXPECT_EQ(Rms(late, 0, 0.3f), 0);
    EXPECT_GT(Rms(late, 0.31f, 0.39f), 0.3f);
    auto cut = Render(R"({ "length": 0.2, "layers": [ { "length": 1, "frequency": 500 } ] })");
    // A length on the recipe itself overrides the layer's: the 1 s layer is cut to 0.2 s.
    EXPECT_EQ(cut.size(), static_cast<size_t>(0.2 * kRate));
}

TEST(SoundRecipeTest, RenderingRepeatsAndEachSeedHasItsOwnNoise) {
    const char* a = R"({ "layers": [ { "wave": "Noise", "length": 0.1, "seed": 4 } ] })";
    // The whole sample lists are compared for equality, so noise has to depend on the recipe alone
    // and not on state left by an earlier render.
    EXPECT_EQ(Render(a), Render(a));
    EXPECT_NE(Render(a), Render(R"({ "layers": [ { "wave": "Noise", "length": 0.1, "seed": 5 } ] })"));
}

TEST(SoundRecipeTest, BadRecipeLogsTheFaultAndGivesAShortSilentClip) {
    TempContent content;
    struct Case {
        const char* text;
        const char* fault;
    };
    // A case's index becomes its file name, and the cut-off JSON expects its own name, Bad12, in
    // the message. A case added above it shifts that number. Layers in the messages count from 0.
    const Case cases[] = {
        {R"([1, 2])", "must be a JSON object"},
        {R"({ "layers": [] })", "at least one layer"},
        {R"({ "layers": [ { "wave": "Sqare" } ] })", "unknown value \"Sqare\""},
        {R"({ "layers": [ { "lenght": 0.2 } ] })", "unknown field \"lenght\""},
        {R"({ "volume": 1, "layers": [ { } ] })", "unknown member \"volume\""},
        {R"({ "layers": [ { "length": -1 } ] })", "layer 0: length"},
        {R"({ "layers": [ { "wave": "Noise" }, { "length": 90 } ] })", "layer 1: length"},
        {R"({ "layers": [ { "wave": "Saw" } ] })", "frequency must be above 0"},
        {R"({ "layers": [ { "notes": [440, -3] } ] })", "notes must be"},
        {R"({ "layers": [ { "frequency": 440, "envelope": { "sustain": 2 } } ] })", "sustain"},
        {R"({ "layers": [ { "wave": "Noise", "filter": { "type": "LowPass", "cutoff": 0 } } ] })", "cutoff"},
        {R"({ "layers": [ { "length": "long" } ] })", "expected a number"},
        {R"({ "layers": [ { )", "Sound/Bad12.json"},
        {R"({ "layers": [ { "frequency": 440, "length": 1e30 } ] })", "outside"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = "Sound/Bad" + std::to_string(i);
        SCOPED_TRACE(path);
        content.Write("resources/" + path + ".json", cases[i].text);
        // A new capture for each case keeps the count of one line from including earlier faults.
        LogCapture log;
        AudioClipPtr clip = AudioClip::Load(path);
        // A failed load still gives a clip, not null: silent, longer than 0 and at most 0.1 s.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Peak(), 0);
        EXPECT_GT(clip->length(), 0);
        EXPECT_LE(clip->length(), 0.1f);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].first, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].second.find(path), std::string::npos) << log.Lines()[0].second;
        EXPECT_NE(log.Lines()[0].second.find(cases[i].fault), std::string::npos) << log.Lines()[0].second;
    }
    // A recipe of 100,000 layers or notes is refused before a sample is rendered.
    auto many = [](const char* item, int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += (i ? "," : "") + std::string(item);
        return list;
    };
    for (const std::string& text : {R"({ "layers": [ )" + many(R"({ "frequency": 440, "length": 30 })", 100000) + "] }",
                                     R"({ "layers": [ { "notes": [ )" + many("440", 100000) + R"(], "noteLength": 30 } ] })"}) {
        // Both texts go to the same path. The second has to log its own error, so the failed first
        // load must not answer for it.
        content.Write("resources/Sound/Huge.json", text);
        LogCapture log;
        AudioClipPtr clip = AudioClip::Load("Sound/Huge");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Peak(), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].second.find("at most"), std::string::npos) << log.Lines()[0].second;
    }
    // A missing file, a path that climbs out of the folder and an empty path end the same way: a
    // silent clip and one log line.
    for (const char* path : {"Sound/Missing", "../Sound/Hit", ""}) {
        LogCapture log;
        AudioClipPtr clip = AudioClip::Load(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Peak(), 0);
        EXPECT_EQ(log.Lines().size(), 1u) << path;
    }
}

} // namespace
} // namespace gm::test
