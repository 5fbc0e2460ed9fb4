#pragma once

#include <cstdint>
#include <optional>

// Where the contacts service fails a step on purpose, and how many of its objects are out.
// Nothing fails until testing/ (contacts_guards.h) says so; only the library's build for the
// tests has these (FEN_TEST_SEAMS, cmake/FenFolder.cmake).
namespace fen::platform {

enum class ContactsStep {
    LogOn,
    Folder,
    Items,
    Count,
    Item,
    FirstName,
    LastName,
    Birthday,
    Anniversary,
    DateConversion,
};

namespace internal {

// The given step fails, for every item or for the item with that index only (0 = every one).
void OverrideContactsFailure(std::optional<ContactsStep> step, int32_t onlyIndex);
// Objects handed out and not yet given back; 0 after a tidy import.
int32_t LiveContactsObjects();

}  // namespace internal
}  // namespace fen::platform
