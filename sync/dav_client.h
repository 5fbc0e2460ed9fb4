#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fen::sync {

// What went wrong with a request, one kind per thing the user can act on.
enum class DavFailure {
    None,
    BadAddress,          // not an http or https address
    InsecureAddress,     // a password would go over plain http to a host that is not loopback
    Unreachable,         // name not found, connection refused, no route
    Timeout,             // no answer within the time allowed
    CertificateRefused,  // the server's certificate does not verify
    NoTls,               // https to a port where the server speaks plain http
    Unauthorized,        // 401: user name or password refused
    Forbidden,           // 403
    NotFound,            // 404
    Conflict,            // 412: the resource changed on the server (If-Match / If-None-Match)
    Full,                // 507: the server has no room
    TooManyRedirects,    // more than DavOptions::MaxRedirects
    BadXml,              // an answer that should be WebDAV XML is not
    TooLarge,            // an answer larger than DavOptions::MaxResponseBytes
    ConnectionLost,      // the connection closed before the whole answer came
    ServerError,         // any other status that is not 2xx
    Cancelled,           // the user cancelled (a choice, a password prompt)
    LocalError,          // what came could not be kept on this computer (a full disk ...)
};

// One failure, with a message for the user that names the server and what failed, e.g.
// "The server dav.example.org:5232 refused the user name or password (HTTP 401)." It never
// holds a password.
struct DavError {
    DavFailure Kind = DavFailure::None;
    int Status = 0;       // the HTTP status when the server answered, else 0
    std::string Server;   // host, with the port when it is not the scheme's own
    std::string Message;  // the whole sentence, ready to show
    // The certificate was refused because no trusted authority issued it (a private one, a
    // self-signed certificate): the user can name that authority.
    bool UnknownAuthority = false;

    bool Failed() const { return Kind != DavFailure::None; }
};

struct DavHeader {
    std::string Name;
    std::string Value;
};

struct DavRequest {
    std::string Method;  // PROPFIND, REPORT, GET, PUT, DELETE, OPTIONS, MKCALENDAR ...
    std::string Url;     // absolute, or a path / href resolved against the client's base address
    std::vector<DavHeader> Headers;  // Depth, If-Match, If-None-Match, Content-Type, Prefer ...
    std::string Body;
};

struct DavResponse {
    int Status = 0;
    std::string Url;  // the address that answered, after redirects
    std::vector<DavHeader> Headers;
    std::string Body;

    // The first header of that name (ASCII case ignored), or empty.
    std::string Header(std::string_view name) const;
};

struct DavOptions {
    std::string User;           // empty: no authentication
    std::string Password;       // sent only over https, or over http to a loopback address
    std::string CaFile;  // PEM file of certificate authorities trusted besides the system's;
                         // those of $SSL_CERT_FILE and $SSL_CERT_DIR are trusted too
    int32_t TimeoutMs = 30000;  // for the whole of one request, redirects included
    int32_t MaxRedirects = 5;
    int64_t MaxResponseBytes = int64_t{64} * 1024 * 1024;
};

// A WebDAV client over Qt Network, used synchronously: Send runs a local event loop until the
// answer is complete, failed or timed out. Redirects are followed up to MaxRedirects; the
// password is never sent to another host (or from https to http) than the one first asked.
// Basic authentication is sent with the first request (no extra round trip); a server that
// answers it with a challenge of another scheme (Digest) gets that instead, through Qt's
// QAuthenticator, for the rest of the client's life. A QCoreApplication is created when the
// process has none. One thread; not copyable.
class DavClient {
public:
    // base: the address relative URLs and hrefs are resolved against.
    DavClient(std::string base, DavOptions options);
    ~DavClient();
    DavClient(const DavClient&) = delete;
    DavClient& operator=(const DavClient&) = delete;

    // Sends one request and waits for the answer. A 2xx status (207 included) gives no error;
    // any other status, or no complete answer, gives a DavError (response.Status still holds
    // the status when there was one, e.g. 412 for a conflict, 404 for a gone resource).
    DavError Send(const DavRequest& request, DavResponse& response);

    // The absolute form of url (an href from an answer, a path) against the base address.
    std::string Resolve(std::string_view url) const;
    const std::string& Base() const;
    // "host" or "host:port", as the messages name the server.
    std::string ServerName() const;
    // How many requests Send has put on the wire (redirects included); for progress and tests.
    int64_t RequestsSent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> Self;
};

// A DavError of the given kind for server, with its message (used for failures found above
// the HTTP layer, e.g. an answer without the expected properties). detail, when given, is
// added to the message.
DavError MakeDavError(DavFailure kind, std::string_view server, int status = 0,
                      std::string_view detail = {});

// True for http and https addresses (the contacts source may be a server or a path).
bool IsServerAddress(std::string_view text);

}  // namespace fen::sync
