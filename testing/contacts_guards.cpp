/*
 * Forwards the injected contacts failure and the count of live contacts objects to internal hooks.
 */
#include "testing/contacts_guards.h"

namespace fen::platform {

void SetContactsFailureForTesting(std::optional<ContactsStep> step, int32_t onlyIndex) {
    internal::OverrideContactsFailure(step, onlyIndex);
}

int32_t LiveContactsObjectsForTesting() {
    return internal::LiveContactsObjects();
}

}  // namespace fen::platform
