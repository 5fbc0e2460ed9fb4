#pragma once

#include <cstdint>

namespace fen::platform {

// Handles are numbers, not pointers: a stale or zero handle is answered with a neutral result
// instead of touching freed memory. None is the zero handle of each kind.
enum class WindowHandle : uintptr_t { None = 0 };
enum class MenuHandle : uintptr_t { None = 0 };
enum class FontHandle : uintptr_t { None = 0 };
enum class BitmapHandle : uintptr_t { None = 0 };
enum class DeviceContext : uintptr_t { None = 0 };
enum class AcceleratorTable : uintptr_t { None = 0 };
// The running module; only kept so that callers can hand it on like the other handles.
enum class InstanceHandle : uintptr_t { None = 0 };

InstanceHandle CurrentInstance();

struct Point {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const Point&) const = default;
};

// Right and bottom are exclusive, as in every rectangle that passes through the layer.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const Rect&) const = default;
};

// 24-bit colour written 0x00BBGGRR: blue in the high byte.
using Color = uint32_t;

constexpr Color Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr uint32_t RedOf(Color color) {
    return color & 0xFF;
}
constexpr uint32_t GreenOf(Color color) {
    return (color >> 8) & 0xFF;
}
constexpr uint32_t BlueOf(Color color) {
    return (color >> 16) & 0xFF;
}

// The two 16-bit halves that messages pack into one parameter.
constexpr uint32_t LowWord(uintptr_t value) {
    return static_cast<uint32_t>(value & 0xFFFF);
}
constexpr uint32_t HighWord(uintptr_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFF);
}
constexpr uintptr_t MakeParam(uint32_t low, uint32_t high) {
    return static_cast<uintptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

}  // namespace fen::platform
