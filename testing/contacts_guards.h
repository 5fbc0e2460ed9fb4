#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/contacts/contacts_service.h"
#include "platform/contacts/overrides.h"

namespace fen::platform {

// The given step fails, for every item or for the item with that index only.
void SetContactsFailureForTesting(std::optional<ContactsStep> step, int32_t onlyIndex = 0);
// Objects handed out and not yet given back; 0 after a tidy import.
int32_t LiveContactsObjectsForTesting();

// Sets or unsets one environment variable for the life of the guard (tests only).
class EnvironmentGuard {
public:
    EnvironmentGuard(std::string name, const std::optional<std::string>& value)
        : Name(std::move(name)) {
        if (const char* old = std::getenv(Name.c_str())) Old = old;
        Apply(value);
    }
    ~EnvironmentGuard() { Apply(Old); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(Name.c_str(), value->c_str(), 1);
            return;
        }
        unsetenv(Name.c_str());
    }

    std::string Name;
    std::optional<std::string> Old;
};

// Puts the contacts service back as the program starts: no asker, no source for the process,
// no injected failure (tests only).
class ContactsServiceGuard {
public:
    ContactsServiceGuard() = default;
    ~ContactsServiceGuard() {
        SetContactsSourceAsker({});
        SetContactsSourceForProcess(std::nullopt);
        SetContactsServerReader({});
        SetContactsFailureForTesting(std::nullopt);
    }
    ContactsServiceGuard(const ContactsServiceGuard&) = delete;
    ContactsServiceGuard& operator=(const ContactsServiceGuard&) = delete;
};

}  // namespace fen::platform
