#pragma once

#include <cstddef>
#include <functional>
#include <map>

namespace fen {

// Finds the object that serves a window from the window's handle. Window procedures are plain
// functions, so this map is how each of them reaches its object.
//
// Entries are never removed: a destroyed window keeps its entry until the process ends. That is
// harmless because no message that needs the object arrives after the window's destroy message,
// and it keeps a look-up during teardown from ever touching freed map nodes.
template <typename Handle, typename Object, typename Less = std::less<Handle>>
class HandleMap {
public:
    // A handle seen for the first time gets an entry with no object, so that later messages to
    // the same window find their slot without a second insertion.
    Object* Lookup(const Handle& handle) { return Entries[handle]; }

    void Set(const Handle& handle, Object* object) { Entries[handle] = object; }

    std::size_t Count() const { return Entries.size(); }

private:
    std::map<Handle, Object*, Less> Entries;
};

}  // namespace fen
