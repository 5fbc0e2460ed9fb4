#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// Text and blob columns are gathered into one buffer so that a large store costs a few large
// allocations instead of one per name and value.
struct BufferSpan {
    size_t Offset = 0;
    size_t Length = 0;
};

inline BufferSpan AppendToBuffer(std::string& buffer, const void* data, int size) {
    const BufferSpan span{buffer.size(), static_cast<size_t>(size)};
    if (size > 0) buffer.append(static_cast<const char*>(data), span.Length);
    return span;
}

// One key's values copied out of the rows they came in, for a visitor that sees them together.
class ValueBatch {
public:
    void Clear();
    void Add(const SettingsValueView& value);
    // Views into the batch, valid until it next changes.
    std::span<const SettingsValueView> Views();

private:
    std::string Buffer;
    std::vector<std::pair<BufferSpan, BufferSpan>> Spans;
    std::vector<uint32_t> Types;
    std::vector<SettingsValueView> Viewed;
};

}  // namespace fen::platform
