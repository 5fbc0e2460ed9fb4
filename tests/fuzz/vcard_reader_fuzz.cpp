// Any bytes at all must give a list of contacts without a crash, and every birthday and
// anniversary the reader hands out must be a real day.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/vcard_reader.h"

namespace {

bool IsRealDay(const fen::CalendarDate& date) {
    if (date.Month < 1 || date.Month > 12 || date.Day < 1) return false;
    static constexpr int32_t Lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.Day > Lengths[date.Month - 1]) return false;
    const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
    if (date.Month == 2 && date.Day == 29 && date.Year != 0 && !leap) return false;
    return date.Year >= 0 && date.Year <= 9999;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const fen::formats::VCardContact& contact : fen::formats::ReadVCards(bytes)) {
        if (contact.Birthday && !IsRealDay(*contact.Birthday)) __builtin_trap();
        if (contact.Anniversary && !IsRealDay(*contact.Anniversary)) __builtin_trap();
    }
    return 0;
}
