#pragma once

#include <memory>

namespace fen::platform {

// Qt's network and bus services need an application object and its event loop. The window
// program has one; the terminal companion makes one for the work that needs it, held while
// this object lives. Does nothing when the process has one already.
class ApplicationScope {
public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

private:
    struct Own;
    std::unique_ptr<Own> Self;
};

}  // namespace fen::platform
