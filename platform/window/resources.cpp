#include "platform/window/resources.h"

#include <QImage>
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

ResourceTables& Tables() {
    static ResourceTables tables;
    return tables;
}

template <typename Value>
const Value* Lookup(const std::map<int32_t, Value>& table, int32_t id) {
    auto it = table.find(id);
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

namespace internal {

QImage LoadResourceImage(int32_t id, bool icon) {
    const std::string* path = Lookup(icon ? Tables().Icons : Tables().Bitmaps, id);
    if (!path) return {};
    return QImage(QString::fromStdString(*path));
}

}  // namespace internal

}  // namespace fen::platform
