#include "platform/desktop/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <set>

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
// It listens from before the first notification goes out, so that a click that comes at once
// is not missed; an answer for a notification not yet waited for is kept until then.
class NotificationAnswers : public QObject {
    Q_OBJECT

public:
    bool Invoked = false;
    std::set<uint32_t> Sent;
    std::set<uint32_t> Closed;
    QEventLoop Loop;

    bool AllClosed() const {
        return std::all_of(Sent.begin(), Sent.end(),
                           [this](uint32_t id) { return Closed.count(id) != 0; });
    }

public slots:
    void ActionInvoked(uint id, const QString& action) {
        if (Sent.count(id) == 0 || action != QLatin1String(DefaultAction)) return;
        Invoked = true;
        Loop.quit();
    }
    void NotificationClosed(uint id, uint /*reason*/) {
        if (Sent.count(id) == 0) return;
        Closed.insert(id);
        if (AllClosed()) Loop.quit();
    }
};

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
    // The match rules go out on this connection before any notification does, so the bus
    // delivers every answer to them.
    Answers = std::make_unique<NotificationAnswers>();
    bus.connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), Answers.get(),
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), Answers.get(),
                SLOT(NotificationClosed(uint, uint)));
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
    const uint32_t sent = reply.arguments().isEmpty() ? 0 : reply.arguments().first().toUInt();
    Answers->Sent.insert(sent);
    if (id) *id = sent;
    return true;
}

bool DesktopNotifier::WaitForDefaultAction(int32_t limitSeconds) {
    if (!Opened || Answers->Sent.empty()) return false;
    NotificationAnswers& answers = *Answers;
    // Answers that came before now are delivered as soon as the loop runs.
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
