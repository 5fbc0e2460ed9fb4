#include "platform/desktop/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace fen::platform {
namespace {

const char* const Service = "org.freedesktop.Notifications";
const char* const Path = "/org/freedesktop/Notifications";
const char* const Interface = "org.freedesktop.Notifications";

QDBusMessage Call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block,
                                              DesktopNotifier::CallTimeoutMs);
}

std::string CallError(const QDBusMessage& reply) {
    if (reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"))
        return "No desktop notification service (org.freedesktop.Notifications) is running on "
               "the session bus.";
    return "The desktop notification service failed: " + reply.errorMessage().toStdString();
}

QString EscapeMarkup(const QString& text) {
    return text.toHtmlEscaped();
}

}  // namespace

DesktopNotifier::DesktopNotifier() = default;

DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::Open(std::string& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = "No session bus to show notifications on";
        const QString detail = bus.lastError().message();
        error += detail.isEmpty() ? "." : " (" + detail.toStdString() + ").";
        return false;
    }
    const QDBusMessage reply = Call(QStringLiteral("GetCapabilities"), {});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = CallError(reply);
        return false;
    }
    const QStringList capabilities =
        reply.arguments().isEmpty() ? QStringList() : reply.arguments().first().toStringList();
    BodyMarkup = capabilities.contains(QStringLiteral("body-markup"));
    Opened = true;
    return true;
}

bool DesktopNotifier::Notify(const std::string& summary, const std::string& body,
                             std::string& error) {
    if (!Opened && !Open(error)) return false;
    const QString bodyText = QString::fromStdString(body);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("fennimore"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-fennimore.reminder"));
    const QVariantList arguments = {
        QStringLiteral("Fennimore"),       // app_name
        QVariant::fromValue(uint32_t{0}),  // replaces_id: a new notification
        QStringLiteral("fennimore"),       // app_icon
        QString::fromStdString(summary),   // summary: never markup
        BodyMarkup ? EscapeMarkup(bodyText) : bodyText,
        QStringList(),  // actions
        hints,
        QVariant::fromValue(int32_t{-1}),  // expire_timeout: the server's default
    };
    const QDBusMessage reply = Call(QStringLiteral("Notify"), arguments);
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    error = CallError(reply);
    return false;
}

}  // namespace fen::platform
