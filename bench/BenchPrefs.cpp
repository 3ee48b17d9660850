// The preference store's cost per call: every write is a committed SQLite transaction, and a read is
// answered from what the store last read or wrote of the key (the game reads some keys every frame).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

struct BenchStore {
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gunman-bench-prefs-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) return;
        dir = buf.data();
        store = gm::SqlitePreferenceStore::Open((dir / "prefs.db").string());
        for (int i = 0; i < 100; ++i) store->SetInt("key_" + std::to_string(i), i);  // a store of realistic size
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::shared_ptr<gm::SqlitePreferenceStore> store;
};

// A store that fell back to memory would measure nothing worth knowing.
bool Usable(benchmark::State& state, const BenchStore& b) {
    if (!b.dir.empty() && b.store->IsPersistent()) return true;
    state.SkipWithError("no SQLite file store in a temporary folder");
    return false;
}

void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore b;
    if (!Usable(state, b)) return;
    int i = 0;
    for (auto _ : state) b.store->SetInt("coin", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    BenchStore b;
    if (!Usable(state, b)) return;
    b.store->SetInt("coin", 5);
    for (auto _ : state) benchmark::DoNotOptimize(b.store->GetInt("coin", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace
