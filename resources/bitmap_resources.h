#pragma once

#include <cstdint>

namespace fen {

// Bitmap ids of the reminder list: the two icons as picture and mask, and the three marks.
enum BitmapId : int32_t {
    BitmapBirthdayMask = 104,
    BitmapCardMark = 105,
    BitmapOccasionPicture = 106,
    BitmapGiftMark = 107,
    BitmapTaskMark = 108,
    BitmapBirthdayPicture = 109,
    BitmapOccasionMask = 110,
};

// The program icon shares its number with a bitmap; icons and bitmaps are numbered apart.
constexpr int32_t ProgramIcon = 109;

// Registers the seven bitmaps and the program icon with the platform, so that LoadBitmap and
// the dialogs' icon control find them by number. The pictures are drawn by
// resources/bitmaps/draw_bitmaps.py.
void RegisterBitmapResources();

}  // namespace fen
