#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/application_scope.h"

namespace fen::platform {

class NotificationAnswers;

// Desktop notifications through the freedesktop notification service on the session bus.
class DesktopNotifier {
public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Reaches the session bus and the service; false with a sentence for the user in error when
    // there is no session bus or no notification service on it.
    bool Open(std::string& error);

    // Shows one notification; summary and body are plain UTF-8 text. It comes with the
    // program's icon and desktop entry, normal urgency, and a default action (a click on it)
    // that WaitForDefaultAction hears. id, when given, receives the service's number for it.
    bool Notify(const std::string& summary, const std::string& body, std::string& error,
                uint32_t* id = nullptr);

    // Waits until the user invokes the default action of one of the notifications sent
    // (true), or until every one of them has closed, the session bus has gone, or limitSeconds
    // have passed (false). Answers are heard from Open on, so a click before this call counts.
    // Only this connection hears them: it must stay open until then.
    bool WaitForDefaultAction(int32_t limitSeconds);

    // How long a call may wait for the service.
    static constexpr int32_t CallTimeoutMs = 10000;

private:
    // QtDBus needs an application object for its connection thread.
    ApplicationScope Application;
    bool Opened = false;
    std::unique_ptr<NotificationAnswers> Answers;
    // The service reads the body as markup, so "&" and "<" in names must be escaped.
    bool BodyMarkup = false;
};

}  // namespace fen::platform
