/*
 * Appends each play to a bounded record, dropping the oldest when full.
 */
#include "engine/audio/NullAudioBackend.h"

namespace gm {

void NullAudioBackend::OnPlay(const PlayRecord& record) {
    if (records_.size() >= kMaxRecords) records_.pop_front();
    records_.push_back(record);
}

} // namespace gm
