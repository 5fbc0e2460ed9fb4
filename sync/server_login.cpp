/*
 * Turns a server address the user typed into a user name and an address without that user. It also
 * derives from an address the names used in messages, in the secret store and for a remembered
 * certificate authority. PasswordName yields the scheme, lowercased host and explicit or default
 * port, followed by the user. LoadPassword and KeepPassword key the platform secret store by that
 * name, and AuthorityFile hashes the same origin with an empty user, so every path on one server
 * shares the password and the kept authority. The authority copy lives under ServerStateFolder,
 * and DefaultDavOptions reads an optional request timeout from the environment.
 */
#include "sync/server_login.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSslCertificate>
#include <QUrl>
#include <cstdlib>

#include "platform/secrets/secret_store.h"

namespace fen::sync {

bool SplitServerAddress(std::string_view text, ServerAddress& out, std::string& problem) {
    // out is reset first so that after any false return the caller holds an empty Address and
    // User, never parts of an earlier address.
    out = {};
    // Text refused here gets the message naming the two accepted prefixes; only text that passes
    // is parsed at all.
    if (!IsServerAddress(text)) {
        problem = "\"" + std::string(text) +
                  "\" is not a server address: it must start with "
                  "https:// or http://";
        return false;
    }
    // StrictMode makes QUrl refuse malformed percent-encoding and stray characters instead of
    // correcting them, so such text fails the isValid test below.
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
    // Removing the user information keeps Address free of the user; AddressWithUser writes it back
    // when the source is remembered.
    url.setUserInfo(QString());
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    out.Address = url.toString(QUrl::FullyEncoded).toStdString();
    return true;
}

// The address is parsed leniently, since it normally comes out of SplitServerAddress already; the
// user is percent-encoded again by the FullyEncoded form.
std::string AddressWithUser(std::string_view address, std::string_view user) {
    QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    url.setUserName(QString::fromUtf8(user.data(), static_cast<qsizetype>(user.size())));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string ServerName(std::string_view address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    // port() is -1 when the address names no port, which the port > 0 test below leaves out.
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
    // Cleared first, so any text in problem after the call comes from ReadSecret; an empty problem
    // with false means no password was found.
    problem.clear();
    const platform::SecretStatus status =
        platform::ReadSecret(PasswordName(address, user), password, problem);
    // Only Ok counts as found; every other status returns false, whatever password holds.
    return status == platform::SecretStatus::Ok;
}

bool KeepPassword(std::string_view address, std::string_view user, const std::string& password,
                  std::string& problem) {
    // Keyed by the same PasswordName as LoadPassword, so a password kept from one path is found
    // from any address with the same scheme, host, port and user.
    return platform::WriteSecret(PasswordName(address, user), password, problem) ==
           platform::SecretStatus::Ok;
}

std::string ServerStateFolder(std::string_view sub) {
    // Only absolute values are used: a relative XDG_STATE_HOME falls back to HOME, and an unset or
    // relative HOME gives an empty string, which the callers treat as no state folder.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::string(state) + "/fennimore/" + std::string(sub);
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::string(home) + "/.local/state/fennimore/" + std::string(sub);
}

void LimitPasswordStoreWait(int32_t milliseconds) {
    platform::LimitSecretStoreWait(milliseconds);
}

namespace {

// A copy of an authority file is never larger than this.
constexpr qint64 MaxAuthorityBytes = 4 << 20;

std::string AuthorityFolder() {
    return ServerStateFolder("authorities");
}

// One file per server origin: the same authority serves the address book and the calendar.
std::string AuthorityFile(std::string_view address) {
    // An empty folder is passed on as an empty path, which RememberedAuthority and
    // RememberAuthority both check.
    const std::string folder = AuthorityFolder();
    if (folder.empty()) return {};
    const std::string origin = PasswordName(address, "");
    return folder + "/" +
           QCryptographicHash::hash(QByteArray::fromStdString(origin), QCryptographicHash::Sha256)
               .toHex()
               .left(32)
               .toStdString() +
           ".pem";
}

}  // namespace

std::string RememberedAuthority(std::string_view address) {
    const std::string path = AuthorityFile(address);
    // Only the file's presence is checked; its content was checked when RememberAuthority wrote
    // it.
    if (path.empty() || !QFile::exists(QString::fromStdString(path))) return {};
    return path;
}

bool RememberAuthority(std::string_view address, const std::string& caFile, std::string& problem) {
    const std::string path = AuthorityFile(address);
    if (path.empty()) {
        problem = "the certificate authority cannot be kept: neither XDG_STATE_HOME nor HOME is set";
        return false;
    }
    // The kept copy itself was given, so there is nothing to copy.
    if (path == caFile) return true;
    QFile source(QString::fromStdString(caFile));
    // The size is checked before readAll, so at most 4 MiB is ever read; an unopenable file and a
    // larger one get the same message.
    if (!source.open(QIODevice::ReadOnly) || source.size() > MaxAuthorityBytes) {
        problem = "the certificate authority " + caFile + " could not be read to be kept";
        return false;
    }
    const QByteArray bytes = source.readAll();
    // At least one PEM certificate must parse; the bytes are then kept exactly as read, including
    // any other text around the certificates.
    if (QSslCertificate::fromData(bytes, QSsl::Pem).isEmpty()) {
        problem = "no certificate could be read from " + caFile + ", so it was not kept";
        return false;
    }
    const QString folder = QString::fromStdString(AuthorityFolder());
    QSaveFile copy(QString::fromStdString(path));
    // The chain stops at the first failing step: the folder is limited to its owner, the copy gets
    // owner read and write before any bytes go in, and a short write fails. QSaveFile only
    // replaces the kept file on commit, so a reader never sees it half written.
    const bool written =
        QDir().mkpath(folder) &&
        QFile::setPermissions(folder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        copy.open(QIODevice::WriteOnly) &&
        copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
        copy.write(bytes) == bytes.size() && copy.commit();
    if (!written) {
        problem = "the certificate authority could not be kept in " + path;
        return false;
    }
    return true;
}

DavOptions DefaultDavOptions() {
    DavOptions options;
    // An unset or empty variable leaves the default timeout.
    if (const char* value = std::getenv("FENNIMORE_DAV_TIMEOUT"); value && *value) {
        char* end = nullptr;
        const long seconds = std::strtol(value, &end, 10);
        // The whole value must be a number from 1 to 600: "30" gives 30000 ms, while "30s", "0"
        // and "900" keep the default.
        if (*end == '\0' && seconds >= 1 && seconds <= 600)
            options.TimeoutMs = static_cast<int32_t>(seconds * 1000);
    }
    return options;
}

}  // namespace fen::sync
