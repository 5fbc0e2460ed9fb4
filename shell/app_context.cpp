/*
 * Builds and tears down the process-wide context. The constructor describes two System fonts of
 * height 13 that differ only in weight, creates the store, notes today's date key and only then
 * loads the store. The destructor frees the store and then each font, reporting every step to the
 * teardown observer that test builds can install.
 */
#include "shell/app_context.h"

#include "data/occurrence_calendar.h"
#include "platform/window/graphics.h"
#include "shell/overrides.h"

namespace fen {

namespace {

constexpr int32_t ListFontHeight = 13;
constexpr int32_t NormalWeight = 400;
constexpr int32_t BoldWeight = 700;

#if FEN_TEST_SEAMS
// Constant-initialised, so it is valid however late in the exit list it is read.
TeardownObserver Observer = nullptr;
#endif

}  // namespace

#if FEN_TEST_SEAMS
TeardownObserver& internal::TeardownObserverOverride() {
    return Observer;
}

// With no observer installed, the steps go unreported.
void NoteTeardownStep(const char* step) {
    if (Observer) Observer(step);
}
#else
void NoteTeardownStep(const char* /*step*/) {}
#endif

AppContext::AppContext() {
    platform::FontDescription description{u"System", ListFontHeight, NormalWeight};
    NormalFont = platform::CreateFont(description);
    description.Weight = BoldWeight;
    BoldFont = platform::CreateFont(description);
    Store = std::make_unique<EntryStore>();
    DayLoaded = TodayDateKey();
    StoreLoaded = Store->LoadAll();
}

AppContext::~AppContext() {
    Store.reset();
    NoteTeardownStep("store");
    platform::DeleteFont(NormalFont);
    NoteTeardownStep("normal font");
    platform::DeleteFont(BoldFont);
    NoteTeardownStep("bold font");
}

}  // namespace fen
