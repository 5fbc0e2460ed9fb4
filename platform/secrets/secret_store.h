#pragma once

#include <cstdint>
#include <string>

namespace fen::platform {

// Passwords live in the desktop's secret store (the Secret Service on the session bus:
// GNOME Keyring, KWallet, KeePassXC ...), never in a file of ours.
enum class SecretStatus {
    Ok,
    NotFound,     // nothing stored under that name
    Unavailable,  // no secret store on this session (no session bus, no service, locked)
    Failed,
};

// The secrets are kept under the service "fennimore" and the given name. problem tells the
// user why, when the status is neither Ok nor NotFound. Each call waits for the store (a
// local event loop, at most 30 s; the store may ask the user to unlock it).
SecretStatus ReadSecret(const std::string& name, std::string& secret, std::string& problem);
SecretStatus WriteSecret(const std::string& name, const std::string& secret, std::string& problem);
SecretStatus DeleteSecret(const std::string& name, std::string& problem);

// Bounds each wait for the store (30 s unless set here). A store that let one wait run out is
// taken as absent for the rest of the process: a silent store costs the wait once per run.
void LimitSecretStoreWait(int32_t milliseconds);

}  // namespace fen::platform
