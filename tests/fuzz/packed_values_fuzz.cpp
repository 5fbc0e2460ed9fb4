// A key's packed values come from the file, which another program may have written: any bytes
// must be refused or read within their bounds, never trusted. Whatever reads as whole must
// merge and remove into values that read as whole again.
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
    std::string merged;
    const SettingsValueView write{name, 1, name};
    if (PackedValues::Merge(packed, std::span(&write, 1), merged) != whole) std::abort();
    if (valid && (!PackedValues::IsValid(merged) || !PackedValues::Find(merged, name, found)))
        std::abort();
    std::string removed;
    bool wasThere = false;
    if (PackedValues::Remove(packed, name, removed, wasThere) != whole) std::abort();
    if (valid && !PackedValues::IsValid(removed)) std::abort();
    return 0;
}
