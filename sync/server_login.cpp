#include "sync/server_login.h"

#include <QUrl>
#include <cstdlib>

#include "platform/secrets/secret_store.h"

namespace fen::sync {

bool SplitServerAddress(std::string_view text, ServerAddress& out, std::string& problem) {
    out = {};
    if (!IsServerAddress(text)) {
        problem = "\"" + std::string(text) +
                  "\" is not a server address: it must start with "
                  "https:// or http://";
        return false;
    }
    QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        problem = "\"" + std::string(text) + "\" is not a valid server address";
        return false;
    }
    if (!url.password().isEmpty()) {
        // Not repeated back: the text holds the password.
        problem =
            "a password must not be written into the server address; it is asked for, "
            "or read with --password-stdin, and kept in the desktop's secret store";
        return false;
    }
    out.User = url.userName().toStdString();
    url.setUserInfo(QString());
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    out.Address = url.toString(QUrl::FullyEncoded).toStdString();
    return true;
}

std::string AddressWithUser(std::string_view address, std::string_view user) {
    QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    url.setUserName(QString::fromUtf8(user.data(), static_cast<qsizetype>(user.size())));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string ServerName(std::string_view address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    const int port = url.port();
    const int own = url.scheme() == QLatin1String("https") ? 443 : 80;
    std::string name = url.host().toStdString();
    if (port > 0 && port != own) name += ":" + std::to_string(port);
    return name;
}

std::string PasswordName(std::string_view address, std::string_view user) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    return url.scheme().toStdString() + "://" + url.host().toLower().toStdString() + ":" +
           std::to_string(port) + " " + std::string(user);
}

bool LoadPassword(std::string_view address, std::string_view user, std::string& password,
                  std::string& problem) {
    problem.clear();
    const platform::SecretStatus status =
        platform::ReadSecret(PasswordName(address, user), password, problem);
    return status == platform::SecretStatus::Ok;
}

bool KeepPassword(std::string_view address, std::string_view user, const std::string& password,
                  std::string& problem) {
    return platform::WriteSecret(PasswordName(address, user), password, problem) ==
           platform::SecretStatus::Ok;
}

DavOptions DefaultDavOptions() {
    DavOptions options;
    if (const char* value = std::getenv("FENNIMORE_DAV_TIMEOUT"); value && *value) {
        char* end = nullptr;
        const long seconds = std::strtol(value, &end, 10);
        if (*end == '\0' && seconds >= 1 && seconds <= 600)
            options.TimeoutMs = static_cast<int32_t>(seconds * 1000);
    }
    return options;
}

}  // namespace fen::sync
