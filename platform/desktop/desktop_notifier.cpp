#include "platform/desktop/desktop_notifier.h"

#include <QDBusConnection>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <set>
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

// The action a click on the notification invokes, and its label where a server shows one.
const char* const DefaultAction = "default";
// "normal" of the urgency hint, sent as a byte.
constexpr uchar NormalUrgency = 1;

}  // namespace

// Hears the service's answers about the notifications sent: an action invoked, or one closed.
class NotificationAnswers : public QObject {
    Q_OBJECT

public:
    explicit NotificationAnswers(const std::vector<uint32_t>& ids) : Open(ids.begin(), ids.end()) {}

    bool Invoked = false;
    std::set<uint32_t> Open;
    QEventLoop Loop;

public slots:
    void ActionInvoked(uint id, const QString& action) {
        if (Open.count(id) == 0 || action != QLatin1String(DefaultAction)) return;
        Invoked = true;
        Loop.quit();
    }
    void NotificationClosed(uint id, uint /*reason*/) {
        Open.erase(id);
        if (Open.empty()) Loop.quit();
    }
};

namespace {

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
                             std::string& error, uint32_t* id) {
    if (!Opened && !Open(error)) return false;
    const QString bodyText = QString::fromStdString(body);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("fennimore"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-fennimore.reminder"));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(NormalUrgency));
    const QVariantList arguments = {
        QStringLiteral("Fennimore"),       // app_name
        QVariant::fromValue(uint32_t{0}),  // replaces_id: a new notification
        QStringLiteral("fennimore"),       // app_icon
        QString::fromStdString(summary),   // summary: never markup
        BodyMarkup ? EscapeMarkup(bodyText) : bodyText,
        QStringList{QLatin1String(DefaultAction), QStringLiteral("Open Fennimore")},
        hints,
        QVariant::fromValue(int32_t{-1}),  // expire_timeout: the server's default
    };
    const QDBusMessage reply = Call(QStringLiteral("Notify"), arguments);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = CallError(reply);
        return false;
    }
    if (id) *id = reply.arguments().isEmpty() ? 0 : reply.arguments().first().toUInt();
    return true;
}

bool DesktopNotifier::WaitForDefaultAction(const std::vector<uint32_t>& ids,
                                           int32_t limitSeconds) {
    if (!Opened || ids.empty()) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationAnswers answers(ids);
    bus.connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), &answers,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), &answers,
                SLOT(NotificationClosed(uint, uint)));
    // A bus that goes away never answers; it is looked at once a second.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &answers.Loop, [&answers] {
        if (!QDBusConnection::sessionBus().isConnected()) answers.Loop.quit();
    });
    watch.start(1000);
    QTimer::singleShot(std::chrono::seconds(limitSeconds), &answers.Loop, &QEventLoop::quit);
    answers.Loop.exec();
    return answers.Invoked;
}

}  // namespace fen::platform

#include "desktop_notifier.moc"
