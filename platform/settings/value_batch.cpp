/*
 * Collects one key's values into a single shared buffer, recording offsets rather than pointers,
 * and rebuilds views of them on request. Offsets stay valid as the buffer grows and moves, and the
 * views are rebuilt from them afterwards.
 */
#include "platform/settings/value_batch.h"

namespace fen::platform {

void ValueBatch::Clear() {
    Buffer.clear();
    Spans.clear();
    Types.clear();
}

void ValueBatch::Add(const SettingsValueView& value) {
    const BufferSpan name =
        AppendToBuffer(Buffer, value.Name.data(), static_cast<int>(value.Name.size()));
    const BufferSpan data =
        AppendToBuffer(Buffer, value.Data.data(), static_cast<int>(value.Data.size()));
    Spans.emplace_back(name, data);
    Types.push_back(value.Type);
}

std::span<const SettingsValueView> ValueBatch::Views() {
    Viewed.clear();
    const std::string_view all(Buffer);
    for (size_t v = 0; v < Spans.size(); ++v) {
        Viewed.push_back({all.substr(Spans[v].first.Offset, Spans[v].first.Length), Types[v],
                          all.substr(Spans[v].second.Offset, Spans[v].second.Length)});
    }
    return Viewed;
}

}  // namespace fen::platform
