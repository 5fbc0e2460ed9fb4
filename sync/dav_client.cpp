/*
 * Sends WebDAV requests to one server through a Qt network manager, waiting on a local event loop
 * for each answer, and turns transport faults and HTTP error statuses into DavError values that
 * carry a readable sentence. Send resolves the request address against the base address and
 * refuses to send a password over plain http except to this computer. It then loops over hops:
 * Impl::Exchange makes one exchange with no redirect followed, and Send decides whether to retry
 * with challenge authentication, follow a redirect or stop. Once a server has answered Basic with
 * only other schemes, Impl::Challenged stays set for the client's life, and the password then goes
 * only through the authenticationRequired handler. TLS trusts Qt's default authorities, those
 * named by OpenSSL's environment variables and an optional CA file.
 */
#include "sync/dav_client.h"

#include <QAuthenticator>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/desktop/application_scope.h"
#include "sync/server_login.h"

namespace fen::sync {

namespace {

// ASCII case-insensitive comparison: "Basic" equals "BASIC". Lengths are compared first, so
// std::equal never reads past the end of b.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives ServerName the fully encoded address text, so that messages name the server the same way
// for every URL.
std::string NameOf(const QUrl& url) {
    return ServerName(url.toString(QUrl::FullyEncoded).toStdString());
}

bool IsLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool IsHttp(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// The same origin: a redirect elsewhere, or down from https to http, loses the password.
bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Used only in messages: an address with no path reads as "/".
std::string PathOf(const QUrl& url) {
    const QString path = url.path(QUrl::FullyEncoded);
    return path.isEmpty() ? std::string("/") : path.toStdString();
}

// Marks a request whose server challenge may be answered with the password.
constexpr const char* AnswerChallengeProperty = "fenAnswerChallenge";

// How far Qt may read ahead of the answer taken so far.
constexpr qint64 ReadBufferBytes = 1024 * 1024;

// Integer division rounds down: 1.5 MiB reads "1 MB".
std::string MegaBytes(int64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

// What Qt tells about a failure that has no HTTP status.
DavFailure TransportFailure(QNetworkReply::NetworkError error) {
    // Aborts from the timer or the size bound also end as OperationCanceledError, but Exchange
    // checks its own flags before it gets here. Anything not listed, such as a refused connection
    // or an unknown host, counts as Unreachable.
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
            return DavFailure::CertificateRefused;
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
            return DavFailure::ConnectionLost;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return DavFailure::Timeout;
        default:
            return DavFailure::Unreachable;
    }
}

// Errors that mean no trusted authority stands behind the certificate.
bool IssuerUnknown(QSslError::SslError error) {
    return error == QSslError::UnableToGetIssuerCertificate ||
           error == QSslError::UnableToGetLocalIssuerCertificate ||
           error == QSslError::UnableToVerifyFirstCertificate ||
           error == QSslError::SelfSignedCertificate ||
           error == QSslError::SelfSignedCertificateInChain;
}

// The authorities OpenSSL's own variables name, as other programs on the system trust them:
// $SSL_CERT_FILE (one PEM file) and $SSL_CERT_DIR (folders, separated by ":").
QList<QSslCertificate> EnvironmentAuthorities() {
    // An unset or empty variable adds nothing. Folders are not searched below their top level, and
    // a file holding no PEM certificate adds nothing.
    QList<QSslCertificate> found;
    if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file)
        found += QSslCertificate::fromPath(QString::fromLocal8Bit(file), QSsl::Pem,
                                           QSslCertificate::PatternSyntax::FixedString);
    if (const char* folders = std::getenv("SSL_CERT_DIR"); folders && *folders) {
        for (const QString& folder :
             QString::fromLocal8Bit(folders).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Readable))
                found += QSslCertificate::fromPath(dir.filePath(name), QSsl::Pem,
                                                   QSslCertificate::PatternSyntax::FixedString);
        }
    }
    return found;
}

// A 401 whose challenges offer no Basic: the server wants Digest or the like.
bool ChallengesOtherThanBasic(const DavResponse& response) {
    // Only the text before the first space of each WWW-Authenticate header counts as its scheme,
    // so "Digest realm=x" gives true and "Basic realm=x" false. A 401 with no challenge at all
    // gives false: the password was simply refused.
    if (response.Status != 401) return false;
    bool any = false;
    for (const DavHeader& header : response.Headers) {
        if (!SameText(header.Name, "WWW-Authenticate")) continue;
        any = true;
        const std::string scheme = header.Value.substr(0, header.Value.find(' '));
        if (SameText(scheme, "Basic")) return false;
    }
    return any;
}

// Any status not listed, including other 4xx and all other 5xx codes, is a plain ServerError.
DavFailure StatusFailure(int status) {
    switch (status) {
        case 401:
            return DavFailure::Unauthorized;
        case 403:
            return DavFailure::Forbidden;
        case 404:
        case 410:
            return DavFailure::NotFound;
        case 412:
            return DavFailure::Conflict;
        case 507:
            return DavFailure::Full;
        default:
            return DavFailure::ServerError;
    }
}

// 300 and 304 are not followed: they end the loop in Send and fail as a ServerError.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Returns the first header whose name matches in any case. A missing header and an empty value
// both give an empty string.
std::string DavResponse::Header(std::string_view name) const {
    for (const DavHeader& header : Headers) {
        if (SameText(header.Name, name)) return header.Value;
    }
    return {};
}

// Builds one sentence per kind from the server's name. The HTTP code is added only when status >
// 0, and None returns with an empty Message.
DavError MakeDavError(DavFailure kind, std::string_view server, int status,
                      std::string_view detail) {
    DavError error;
    error.Kind = kind;
    error.Status = status;
    error.Server = std::string(server);
    const std::string s = "the server " + error.Server;
    const std::string code = status > 0 ? " (HTTP " + std::to_string(status) + ")" : "";
    std::string text;
    switch (kind) {
        case DavFailure::None:
            return error;
        case DavFailure::BadAddress:
            text = "\"" + error.Server +
                   "\" is not a server address: it must start with https:// "
                   "or http://";
            break;
        case DavFailure::InsecureAddress:
            text =
                "The password was not sent to " + s +
                ": plain http is not encrypted. Use an https address (plain http is allowed only "
                "to this computer)";
            break;
        case DavFailure::Unreachable:
            text = "Could not connect to " + s;
            break;
        case DavFailure::Timeout:
            text = "No answer from " + s + " in time";
            break;
        case DavFailure::CertificateRefused:
            text = "The certificate of " + s + " could not be verified, so nothing was sent to it";
            break;
        case DavFailure::NoTls:
            text = "The server " + error.Server +
                   " does not speak TLS on this port, so nothing was sent to it; its address "
                   "may need http:// or another port";
            break;
        case DavFailure::Unauthorized:
            text = "The user name or password was refused by " + s + code;
            break;
        case DavFailure::Forbidden:
            text = "Access was refused by " + s + code;
            break;
        case DavFailure::NotFound:
            text = "Nothing was found at the address on " + s + code;
            break;
        case DavFailure::Conflict:
            text = "Something was changed on " + s + " by someone else" + code;
            break;
        case DavFailure::Full:
            text = "There is no room left on " + s + code;
            break;
        case DavFailure::TooManyRedirects:
            text = "Too many redirections by " + s;
            break;
        case DavFailure::BadXml:
            text = "The answer of " + s + " could not be read as WebDAV";
            break;
        case DavFailure::TooLarge:
            text = "The answer of " + s + " was too large";
            break;
        case DavFailure::ConnectionLost:
            text = "The connection to " + s + " was lost before the whole answer came";
            break;
        case DavFailure::ServerError:
            text = "The request failed on " + s + code;
            break;
        case DavFailure::Cancelled:
            text = "Nothing was fetched from " + s + ": cancelled";
            break;
        case DavFailure::LocalError:
            text = "What came from " + s + " could not be kept on this computer";
            break;
    }
    // Every kind except None sets text, so its first character exists here.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // For example, Unauthorized with status 401 and detail "PUT /cal/a.ics" reads "The user name
    // or password was refused by the server X (HTTP 401): PUT /cal/a.ics."
    if (!detail.empty()) text += ": " + std::string(detail);
    error.Message = text + ".";
    return error;
}

bool IsServerAddress(std::string_view text) {
    auto startsWith = [text](std::string_view prefix) {
        return text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
    };
    return startsWith("https://") || startsWith("http://");
}

// State shared by every Send on one client. Application is declared first, so it is built before
// the manager and destroyed after it.
struct DavClient::Impl {
    platform::ApplicationScope Application;
    QUrl BaseUrl;
    std::string BaseText;
    DavOptions Options;
    std::optional<QNetworkAccessManager> Manager;
    QSslConfiguration Tls;
    std::string CaProblem;
    // Counts each exchange on the wire, including challenge retries and redirect hops, not each
    // Send.
    int64_t Sent = 0;
    // The server answered Basic with a challenge of another scheme: the password goes only in
    // answer to challenges, through QAuthenticator, to PasswordOrigin.
    bool Challenged = false;
    QUrl PasswordOrigin;

    // Names the host actually contacted, such as a redirect target, and falls back to the base
    // address when url has no host.
    DavError Fail(DavFailure kind, const QUrl& url, int status = 0,
                  std::string_view detail = {}) const {
        return MakeDavError(kind, NameOf(url.isValid() && !url.host().isEmpty() ? url : BaseUrl),
                            status, detail);
    }

    // One exchange on the wire, no redirect followed. Fails only for transport faults, a
    // refused certificate, the size bound and the deadline.
    DavError Exchange(const QByteArray& method, const QUrl& url, const DavRequest& request,
                      bool withPassword, QDeadlineTimer deadline, DavResponse& response) {
        // Redirects are left to Send so it can drop the password across origins. Cache and cookies
        // are turned off so that each request reaches the server and nothing is stored from it.
        QNetworkRequest wire(url);
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
        wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                          QNetworkRequest::AlwaysNetwork);
        wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        wire.setSslConfiguration(Tls);
        wire.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("fennimore"));
        for (const DavHeader& header : request.Headers)
            wire.setRawHeader(QByteArray::fromStdString(header.Name),
                              QByteArray::fromStdString(header.Value));
        // In answer to a challenge the password is given to Qt, which works out the scheme.
        const bool answerChallenge = withPassword && Challenged;
        // Basic carries base64 of "user:password": user "a" with password "b" gives "Basic YTpi".
        // Once Challenged is set, no Authorization header is built here.
        if (withPassword && !Challenged) {
            const QByteArray pair =
                QByteArray::fromStdString(Options.User + ":" + Options.Password);
            wire.setRawHeader("Authorization", "Basic " + pair.toBase64());
        }
        // GET never carries a body, which matters after a 303 has turned another method into GET.
        const QByteArray body =
            method == "GET" ? QByteArray() : QByteArray::fromStdString(request.Body);
        ++Sent;
        // A custom verb lets PROPFIND, REPORT and the like go out as they are named.
        QNetworkReply* reply = Manager->sendCustomRequest(wire, method, body);
        // Read by the authenticationRequired handler in the constructor to decide whether a
        // challenge on this reply may be answered.
        reply->setProperty(AnswerChallengeProperty, answerChallenge);
        // Qt reads the socket on a thread of its own; without a bound it buffers as fast as the
        // server sends, far past the answer's size limit, before the loop below can refuse it.
        // That thread takes the bound only once its request exists, so it is given again when
        // the request is out and when the headers are in; what it read before still counts.
        reply->setReadBufferSize(ReadBufferBytes);
        QObject::connect(reply, &QNetworkReply::requestSent, reply,
                         [reply] { reply->setReadBufferSize(ReadBufferBytes); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                         [reply] { reply->setReadBufferSize(ReadBufferBytes); });
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        bool tooLarge = false;
        bool issuerUnknown = false;
        std::string tlsProblem;
        QByteArray received;
        // abort makes the reply emit finished, which quits the loop below.
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::sslErrors, &loop,
                         [&](const QList<QSslError>& errors) {
                             // Keeps the first error's text for the message. An unknown issuer is
                             // flagged if any of the errors is one.
                             if (!errors.isEmpty() && tlsProblem.empty())
                                 tlsProblem = errors.first().errorString().toStdString();
                             for (const QSslError& error : errors)
                                 issuerUnknown = issuerUnknown || IssuerUnknown(error.error());
                         });
        // An answer announced larger than the bound is refused at once, not read to the bound:
        // the verdict must not depend on how fast it comes.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > Options.MaxResponseBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        // The check comes after appending, so received may pass the bound by one chunk before the
        // abort.
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            received += reply->readAll();
            if (received.size() > Options.MaxResponseBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The deadline is shared by all hops of one Send. An expired one gives 0 remaining, and
        // the 1 ms floor still lets the timer fire and time the request out.
        timer.start(std::max<qint64>(1, deadline.remainingTime()));
        // A reply already finished would not emit finished again, so the loop would never quit.
        if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
        timer.stop();
        // Takes what arrived between the last readyRead and finished. After an abort, what was
        // read is not wanted.
        if (!tooLarge && !timedOut) received += reply->readAll();
        const QNetworkReply::NetworkError error = reply->error();
        // Status is 0 when no HTTP answer came. Headers are kept even for failures so that Send
        // can read challenges and Location.
        response.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.Url = url.toString(QUrl::FullyEncoded).toStdString();
        response.Headers.clear();
        for (const QNetworkReply::RawHeaderPair& pair : reply->rawHeaderPairs())
            response.Headers.push_back({pair.first.toStdString(), pair.second.toStdString()});
        reply->deleteLater();
        // Reports the whole timeout rounded up to seconds, e.g. 30500 ms reads "waited 31 s".
        if (timedOut)
            return Fail(DavFailure::Timeout, url, 0,
                        "waited " + std::to_string((Options.TimeoutMs + 999) / 1000) + " s");
        // The second test catches the final readAll above pushing the body past the bound.
        if (tooLarge || received.size() > Options.MaxResponseBytes)
            return Fail(DavFailure::TooLarge, url, 0,
                        "more than " + MegaBytes(Options.MaxResponseBytes));
        response.Body = received.toStdString();
        // An HTTP status with an error code is the server's answer (401, 404 ...), judged by
        // the caller; only faults below HTTP end here.
        const bool answered = response.Status > 0 && (error == QNetworkReply::NoError ||
                                                      error >= QNetworkReply::ContentAccessDenied);
        if (answered) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // A body shorter than its announced length means the connection broke mid-answer:
            // length 5000 with 3000 bytes received fails. A HEAD answer announces a body it never
            // sends, so it is exempt.
            if (length.isValid() && length.toLongLong() > received.size() && method != "HEAD")
                return Fail(DavFailure::ConnectionLost, url);
            return {};
        }
        const DavFailure kind = TransportFailure(error);
        if (kind == DavFailure::CertificateRefused) {
            // No certificate came at all: what answered was not TLS (OpenSSL reads the plain
            // text answer as a record of an unknown version).
            if (tlsProblem.empty() &&
                reply->errorString().contains(QLatin1String("wrong version number")))
                return Fail(DavFailure::NoTls, url);
            std::string detail =
                tlsProblem.empty() ? reply->errorString().toStdString() : tlsProblem;
            // A CA file that yielded no certificate is mentioned only here, where it may explain
            // the refusal.
            if (!CaProblem.empty()) detail += "; " + CaProblem;
            DavError refused = Fail(kind, url, 0, detail);
            refused.UnknownAuthority = issuerUnknown;
            return refused;
        }
        // Qt's own text tells a refused connection from an unknown host.
        if (kind == DavFailure::Unreachable)
            return Fail(kind, url, 0, reply->errorString().toStdString());
        return Fail(kind, url);
    }
};

// StrictMode leaves a malformed base address invalid, and Send then reports it as BadAddress on
// every call.
DavClient::DavClient(std::string base, DavOptions options) : Self(std::make_unique<Impl>()) {
    Self->BaseText = std::move(base);
    Self->BaseUrl = QUrl(QString::fromStdString(Self->BaseText), QUrl::StrictMode);
    Self->Options = std::move(options);
    Self->Manager.emplace();
    // Exchange still reads the reply after finished and deletes it itself with deleteLater.
    Self->Manager->setAutoDeleteReplies(false);
    Self->Tls = QSslConfiguration::defaultConfiguration();
    Self->Tls.addCaCertificates(EnvironmentAuthorities());
    // Challenges are answered only for requests that carry no password of their own, only to
    // the origin the password is for, and only once per request: a second challenge means
    // the password was refused.
    QObject::connect(&*Self->Manager, &QNetworkAccessManager::authenticationRequired,
                     &*Self->Manager, [impl = Self.get()](QNetworkReply* reply, QAuthenticator* login) {
                         // Clearing the property means a second challenge goes unanswered. Qt then
                         // finishes with the 401, which Send reports as Unauthorized.
                         if (!reply->property(AnswerChallengeProperty).toBool()) return;
                         if (!SameOrigin(reply->url(), impl->PasswordOrigin)) return;
                         reply->setProperty(AnswerChallengeProperty, false);
                         login->setUser(QString::fromStdString(impl->Options.User));
                         login->setPassword(QString::fromStdString(impl->Options.Password));
                     });
    // The file's authorities are added to the default and environment ones rather than replacing
    // them.
    if (!Self->Options.CaFile.empty()) {
        const QList<QSslCertificate> authorities =
            QSslCertificate::fromPath(QString::fromStdString(Self->Options.CaFile), QSsl::Pem,
                                      QSslCertificate::PatternSyntax::FixedString);
        if (authorities.isEmpty())
            Self->CaProblem = "no certificate could be read from " + Self->Options.CaFile;
        Self->Tls.addCaCertificates(authorities);
    }
}

DavClient::~DavClient() {
    // The manager is destroyed first, while the rest of Impl, which its handler reads through
    // impl, is still alive.
    Self->Manager.reset();
}

std::string DavClient::Resolve(std::string_view url) const {
    const QUrl relative(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())));
    return Self->BaseUrl.resolved(relative).toString(QUrl::FullyEncoded).toStdString();
}

const std::string& DavClient::Base() const {
    return Self->BaseText;
}

std::string DavClient::ServerName() const {
    return NameOf(Self->BaseUrl);
}

int64_t DavClient::RequestsSent() const {
    return Self->Sent;
}

DavError DavClient::Send(const DavRequest& request, DavResponse& response) {
    // Cleared first, so that a failure before any exchange leaves no answer from an earlier call.
    response = {};
    if (!IsHttp(Self->BaseUrl)) return MakeDavError(DavFailure::BadAddress, Self->BaseText);
    QUrl url(QString::fromStdString(Resolve(request.Url)));
    if (!IsHttp(url)) return MakeDavError(DavFailure::BadAddress, request.Url);
    // The address before any redirect: the password is for this origin only.
    const QUrl origin = url;
    const bool authenticate = !Self->Options.User.empty();
    if (authenticate && url.scheme() == QLatin1String("http") && !IsLoopback(url))
        return Self->Fail(DavFailure::InsecureAddress, url);

    QByteArray method = QByteArray::fromStdString(request.Method);
    // One deadline covers the whole Send, challenge retry and redirects included.
    const QDeadlineTimer deadline(Self->Options.TimeoutMs);
    Self->PasswordOrigin = origin;
    for (int32_t hop = 0;; ++hop) {
        // Recomputed each hop, so a redirect to another origin goes on without the password.
        const bool withPassword = authenticate && SameOrigin(origin, url);
        if (const DavError error =
                Self->Exchange(method, url, request, withPassword, deadline, response);
            error.Failed()) {
            return error;
        }
        // Basic was not what the server wanted: asked again, answering its own challenge.
        if (withPassword && !Self->Challenged && ChallengesOtherThanBasic(response)) {
            Self->Challenged = true;
            if (const DavError error =
                    Self->Exchange(method, url, request, withPassword, deadline, response);
                error.Failed()) {
                return error;
            }
        }
        if (!IsRedirect(response.Status)) break;
        // With MaxRedirects 3, redirects at hops 0, 1 and 2 are followed and a fourth, at hop 3,
        // fails.
        if (hop >= Self->Options.MaxRedirects)
            return Self->Fail(DavFailure::TooManyRedirects, origin, response.Status);
        const QString location = QString::fromStdString(response.Header("Location"));
        // Resolved against the current address, so a relative Location such as "/other/" works.
        const QUrl next = url.resolved(QUrl(location));
        if (location.isEmpty() || !IsHttp(next))
            return Self->Fail(DavFailure::ServerError, url, response.Status,
                              "a redirection to no usable address");
        // A change carries names and birthdays: it goes to the server the user named or nowhere.
        if (!SameOrigin(origin, next) && (method == "PUT" || method == "DELETE"))
            return Self->Fail(DavFailure::ServerError, url, response.Status,
                              "it sent the " + request.Method +
                                  " to another server, which was not followed");
        // 303 turns the request into a GET. Every other redirect keeps the method and body.
        if (response.Status == 303) method = "GET";
        url = next;
    }
    // After the loop the status is not a redirect: 2xx succeeds, anything else fails by status
    // with the method and path, e.g. a 412 on "PUT /cal/a.ics" becomes Conflict.
    if (response.Status >= 200 && response.Status < 300) return {};
    std::string detail = request.Method + " " + PathOf(url);
    return Self->Fail(StatusFailure(response.Status), url, response.Status, detail);
}

}  // namespace fen::sync
