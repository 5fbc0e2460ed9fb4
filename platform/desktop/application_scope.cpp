#include "platform/desktop/application_scope.h"

#include <QCoreApplication>

namespace fen::platform {

namespace {

int ArgumentCount = 1;
// Only the terminal companion goes without an application object of its own.
char ProgramName[] = "fennimore-cli";
char* Arguments[] = {ProgramName, nullptr};

}  // namespace

struct ApplicationScope::Own {
    QCoreApplication Application{ArgumentCount, Arguments};
};

ApplicationScope::ApplicationScope() {
    if (!QCoreApplication::instance()) Self = std::make_unique<Own>();
}

ApplicationScope::~ApplicationScope() = default;

}  // namespace fen::platform
