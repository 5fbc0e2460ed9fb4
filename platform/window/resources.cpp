/*
 * Keeps the program's resources in maps keyed by id, one map per kind. The Register functions fill
 * them and the Find functions and the image loader read them. Menus and dialog templates are
 * copied in, accelerators are held as spans over the caller's entries, and bitmaps and icons as
 * paths read only when an image is loaded.
 */
#include "platform/window/resources.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <iterator>
#include <map>
#include <string>

#include "platform/window/window_internal.h"

namespace fen::platform {

namespace {

struct ResourceTables {
    std::map<int32_t, DialogTemplate> Dialogs;
    std::map<int32_t, MenuTemplate> Menus;
    std::map<int32_t, MenuBarTemplate> MenuBars;
    std::map<int32_t, std::span<const AcceleratorEntry>> Accelerators;
    std::map<int32_t, std::string> Bitmaps;
    std::map<int32_t, std::string> Icons;
};

// A function-local static, built on first use, so the maps exist before any registration whatever
// order static objects start in.
ResourceTables& Tables() {
    static ResourceTables tables;
    return tables;
}

template <typename Value>
const Value* Lookup(const std::map<int32_t, Value>& table, int32_t id) {
    auto it = table.find(id);
    // The pointer points into the map itself, so registering the same id again changes what it
    // shows.
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterDialogTemplate(int32_t id, const DialogTemplate& dialogTemplate) {
    Tables().Dialogs[id] = dialogTemplate;
}

void RegisterMenu(int32_t id, const MenuTemplate& menu) {
    Tables().Menus[id] = menu;
}

void RegisterMenuBar(int32_t id, const MenuBarTemplate& menuBar) {
    Tables().MenuBars[id] = menuBar;
}

void RegisterAccelerators(int32_t id, std::span<const AcceleratorEntry> entries) {
    Tables().Accelerators[id] = entries;
}

void RegisterBitmap(int32_t id, std::string_view path) {
    Tables().Bitmaps[id] = std::string(path);
}

void RegisterIcon(int32_t id, std::string_view path) {
    Tables().Icons[id] = std::string(path);
}

const DialogTemplate* FindDialogTemplate(int32_t id) {
    return Lookup(Tables().Dialogs, id);
}

const MenuTemplate* FindMenu(int32_t id) {
    return Lookup(Tables().Menus, id);
}

const MenuBarTemplate* FindMenuBar(int32_t id) {
    return Lookup(Tables().MenuBars, id);
}

std::span<const AcceleratorEntry> FindAccelerators(int32_t id) {
    const auto* entries = Lookup(Tables().Accelerators, id);
    return entries ? *entries : std::span<const AcceleratorEntry>();
}

// Each path is added to one QIcon as another file of the same icon, and the icon becomes the
// application's default for its windows.
void SetProgramIcon(std::span<const std::string_view> paths) {
    internal::EnsureApplication();
    QIcon icon;
    for (std::string_view path : paths)
        icon.addFile(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    QApplication::setWindowIcon(icon);
}

namespace internal {

QImage LoadResourceImage(int32_t id, bool icon, double screen) {
    // Icons and bitmaps look in separate maps, so one id can name one of each.
    const std::string* path = Lookup(icon ? Tables().Icons : Tables().Bitmaps, id);
    if (!path) return {};
    const QString file = QString::fromStdString(*path);
    // Icons are read as registered, with no scale variants.
    if (icon) return QImage(file);
    // The smallest variant at least as fine as the screen's pixels, as shrinking blurs less
    // than enlarging; the largest beyond that.
    struct Variant {
        qreal Ratio;
        const char* Suffix;
    };
    static constexpr Variant Variants[] = {{1.0, ""}, {1.5, "@1.5x"}, {2.0, "@2x"}};
    // The largest variant is the default, so a screen finer than 2 gets @2x.
    const Variant* chosen = &Variants[std::size(Variants) - 1];
    for (const Variant& variant : Variants) {
        // The 0.01 lets a ratio a hair above a variant's still choose it. For a screen of 1.25,
        // 1.0 is skipped and @1.5x is chosen; a screen of 1.0 gets the plain file.
        if (variant.Ratio + 0.01 < screen) continue;
        chosen = &variant;
        break;
    }
    if (chosen->Ratio == 1.0) return QImage(file);
    const qsizetype dot = file.lastIndexOf(u'.');
    QImage image(file.left(dot) + QLatin1String(chosen->Suffix) + file.mid(dot));
    // Without that variant file, the plain file is returned at ratio 1.
    if (image.isNull()) return QImage(file);
    image.setDevicePixelRatio(chosen->Ratio);
    return image;
}

}  // namespace internal

}  // namespace fen::platform
