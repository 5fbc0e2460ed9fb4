#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>

#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "formats/registry_text.h"
#include "platform/settings/registry_transfer.h"

namespace fen {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

bool ReadAll(const std::string& path, std::string& bytes) {
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
    if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) {
        err << "fennimore-cli import: expected one FILE\nusage: fennimore-cli import FILE\n";
        return ExitUsage;
    }
    const std::string& path = args[0];
    std::string bytes;
    if (!ReadAll(path, bytes)) {
        err << "fennimore-cli import: cannot read " << path << ": " << std::strerror(errno) << '\n';
        return ExitFailed;
    }
    // The whole file is checked before the store is touched.
    std::vector<formats::RegistryChange> changes;
    std::string error;
    if (!formats::ParseRegistryText(bytes, changes, error)) {
        err << "fennimore-cli import: " << path << ": " << error << "; nothing was imported\n";
        return ExitFailed;
    }
    if (!SettingsStoreReadable(err)) return ExitFailed;
    if (platform::ApplyRegistryChanges(changes, error) != platform::SettingsStatus::Ok) {
        err << "fennimore-cli import: " << error << "; nothing was imported\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
