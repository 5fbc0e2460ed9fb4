#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

namespace fen::platform {

// The program's resources are registered by id once at start (resources/ does this in one
// function that the program and the tests call), then found by the loaders: DialogBox,
// LoadMenu, CreateMenuBar, LoadAccelerators, LoadBitmap, the dialog icon control. Registering
// an id again replaces the earlier entry. The tables must be static data.
void RegisterDialogTemplate(int32_t id, const DialogTemplate& dialogTemplate);
void RegisterMenu(int32_t id, const MenuTemplate& menu);
void RegisterMenuBar(int32_t id, const MenuBarTemplate& menuBar);
void RegisterAccelerators(int32_t id, std::span<const AcceleratorEntry> entries);
// path: a Qt resource path (":/bitmaps/109.png") or a file path; read when loaded. Icons and
// bitmaps share the ids' name spaces separately.
void RegisterBitmap(int32_t id, std::string_view path);
void RegisterIcon(int32_t id, std::string_view path);

// Lookups; nullptr when the id is not registered.
const DialogTemplate* FindDialogTemplate(int32_t id);
const MenuTemplate* FindMenu(int32_t id);
const MenuBarTemplate* FindMenuBar(int32_t id);
std::span<const AcceleratorEntry> FindAccelerators(int32_t id);

}  // namespace fen::platform
