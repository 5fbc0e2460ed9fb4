// A key's packed values come from the file, which another program may have written: any bytes
// must be refused or read within their bounds, never trusted. Merge and Remove take only values
// that are valid (lengths within bounds, names in order and unique), so that broken values are
// never written back, and what they give is valid again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/settings/packed_values.h"

using fen::platform::PackedValues;
using fen::platform::SettingsValueView;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(16);
    const std::string packed = input.ConsumeRemainingBytesAsString();
    size_t total = 0;
    const bool whole = PackedValues::ForEach(packed, [&total](const SettingsValueView& value) {
        total += value.Name.size() + value.Data.size();
    });
    if (whole && total > packed.size()) std::abort();
    SettingsValueView found;
    PackedValues::Find(packed, name, found);
    const bool valid = PackedValues::IsValid(packed);
    size_t readable = 0;
    if (PackedValues::ForEachReadable(
            packed, [&readable](const SettingsValueView&) { ++readable; }) != valid) {
        std::abort();
    }
    std::string merged;
    const SettingsValueView write{name, 1, name};
    if (PackedValues::Merge(packed, std::span(&write, 1), merged) != valid) std::abort();
    if (valid && (!PackedValues::IsValid(merged) || !PackedValues::Find(merged, name, found)))
        std::abort();
    std::string removed;
    bool wasThere = false;
    if (PackedValues::Remove(packed, name, removed, wasThere) != valid) std::abort();
    if (valid && !PackedValues::IsValid(removed)) std::abort();
    if (valid && wasThere && removed.size() >= packed.size()) std::abort();
    return 0;
}
