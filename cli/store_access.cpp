#include "cli/store_access.h"

#include <ostream>

#include "platform/settings/settings_store.h"

namespace fen {

bool SettingsStoreReadable(std::ostream& err) {
    std::string detail;
    const platform::SettingsStatus status = platform::CheckSettingsStore(detail);
    if (status == platform::SettingsStatus::Ok || status == platform::SettingsStatus::NotFound) {
        return true;
    }
    err << "fennimore-cli: " << detail << '\n';
    return false;
}

}  // namespace fen
