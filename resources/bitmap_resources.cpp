#include "resources/bitmap_resources.h"

#include <QtCore/qglobal.h>

#include "platform/window/resources.h"

// The resource file sits in a static library: without a reference to its initialiser the
// linker drops it, and every bitmap would fail to load. Q_INIT_RESOURCE declares that
// initialiser, which must not land in a namespace, so this helper is a static global.
static void InitBitmapResourceFile() {
    Q_INIT_RESOURCE(bitmaps);
}

namespace fen {

void RegisterBitmapResources() {
    InitBitmapResourceFile();
    struct Entry {
        int32_t Id;
        const char* Path;
    };
    static constexpr Entry Bitmaps[] = {
        {BitmapBirthdayMask, ":/bitmaps/bitmap_104.png"},
        {BitmapCardMark, ":/bitmaps/bitmap_105.png"},
        {BitmapOccasionPicture, ":/bitmaps/bitmap_106.png"},
        {BitmapGiftMark, ":/bitmaps/bitmap_107.png"},
        {BitmapTaskMark, ":/bitmaps/bitmap_108.png"},
        {BitmapBirthdayPicture, ":/bitmaps/bitmap_109.png"},
        {BitmapOccasionMask, ":/bitmaps/bitmap_110.png"},
    };
    for (const Entry& entry : Bitmaps)
        platform::RegisterBitmap(entry.Id, entry.Path);
    platform::RegisterIcon(ProgramIcon, ":/bitmaps/icon_109_32.png");
}

}  // namespace fen
