/*
 * Hooks a name field so that each typed character passes through TypeCharacter before the field's
 * own procedure sees it. Hook stores the record under the field's handle in the shared map and
 * saves the old procedure. HookProc looks the record up on every message, changes only character
 * messages and forwards everything to the saved procedure.
 */
#include "editors/capitalising_edit.h"

#include "platform/window/messages.h"

namespace fen {

namespace {

constexpr char16_t Space = u' ';

bool IsLowerAsciiLetter(char16_t unit) {
    return unit >= u'a' && unit <= u'z';
}

}  // namespace

char16_t CapitalisingEdit::TypeCharacter(char16_t typed) {
    char16_t passed = typed;
    if (CapitaliseNext && IsLowerAsciiLetter(typed)) passed = static_cast<char16_t>(typed - 32);
    // Any typed unit other than a space clears the flag, so after "van " the next letter is raised
    // but after "O'" it is not.
    CapitaliseNext = passed == Space;
    return passed;
}

void CapitalisingEdit::Hook(platform::WindowHandle field) {
    NameFields().Set(field, this);
    // A field already running HookProc keeps its saved procedure, which stops HookProc being saved
    // as PreviousProc and then forwarding to itself.
    if (platform::GetWindowProc(field) == &HookProc) return;
    PreviousProc = platform::SetWindowProc(field, &HookProc);
}

intptr_t CapitalisingEdit::HookProc(platform::WindowHandle field, uint32_t message,
                                    uintptr_t wParam, intptr_t lParam) {
    CapitalisingEdit* record = NameFields().Lookup(field);
    // With no record or no saved procedure there is nothing to forward to, so the default
    // procedure takes the message.
    if (record == nullptr || record->PreviousProc == nullptr) {
        return platform::DefaultWindowProc(field, message, wParam, lParam);
    }
    if (message == platform::MsgChar) {
        const auto typed = static_cast<char16_t>(platform::LowWord(wParam));
        const char16_t passed = record->TypeCharacter(typed);
        // Only the unit changes; the rest of the parameter is handed on as it came.
        wParam = (wParam & ~static_cast<uintptr_t>(0xFFFF)) | passed;
    }
    return platform::CallWindowProc(record->PreviousProc, field, message, wParam, lParam);
}

NameFieldMap& NameFields() {
    static NameFieldMap map;
    return map;
}

CapitalisingEdit& FirstNameEdit() {
    static CapitalisingEdit record;
    return record;
}

CapitalisingEdit& LastNameEdit() {
    static CapitalisingEdit record;
    return record;
}

void CreateNameFieldObjects() {
    NameFields();
    FirstNameEdit();
    LastNameEdit();
}

}  // namespace fen
