/*
 * Forwards the settings store's test controls (the one-value length limit, the busy timeout and
 * the count of busy give-ups) to internal overrides.
 */
#include "testing/settings_guard.h"

#include "platform/settings/overrides.h"

namespace fen::platform {

void SetSettingsLengthLimitForTesting(std::optional<int> bytes) {
    internal::OverrideLengthLimit(bytes);
}

void SetSettingsBusyTimeoutForTesting(std::optional<int> milliseconds) {
    internal::OverrideBusyTimeout(milliseconds);
}

int32_t SettingsBusyWaitsForTesting() {
    return internal::BusyWaitCount();
}

}  // namespace fen::platform
