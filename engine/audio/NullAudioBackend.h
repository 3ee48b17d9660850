#pragma once
// The backend of headless runs and tests: no device, and a record of what played.
#include <deque>

#include "engine/audio/AudioBackend.h"

namespace gm {

class NullAudioBackend : public AudioBackend {
public:
    // A long headless run plays sounds for hours; only the latest ones are kept.
    static constexpr size_t kMaxRecords = 4096;

    const char* Name() const override { return "null"; }
    bool PullsSamples() const override { return false; }
    void OnPlay(const PlayRecord& record) override;

    const std::deque<PlayRecord>& records() const { return records_; }
    void Clear() { records_.clear(); }

private:
    std::deque<PlayRecord> records_;
};

} // namespace gm
