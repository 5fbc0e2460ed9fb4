#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "formats/registry_text.h"
#include "platform/settings/registry_transfer.h"

namespace fen {

namespace {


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
    CommandLine line;
    if (!line.Parse(args, {})) return UsageError(err, line.Error(), "import FILE");
    if (line.Operands().size() != 1) return UsageError(err, "expected one FILE", "import FILE");
    const std::string& path = line.Operands()[0];
    std::string bytes;
    if (!ReadAll(path, bytes)) {
        err << ErrorPrefix << "cannot read " << path << ": " << std::strerror(errno) << '\n';
        return ExitFailed;
    }
    // The whole file is checked before the store is touched.
    std::vector<formats::RegistryChange> changes;
    std::string error;
    if (!formats::ParseRegistryText(bytes, changes, error)) {
        err << ErrorPrefix << path << ": " << error << "; nothing was imported\n";
        return ExitFailed;
    }
    if (!SettingsStoreReadable(err)) return ExitFailed;
    if (platform::ApplyRegistryChanges(changes, error) != platform::SettingsStatus::Ok) {
        err << ErrorPrefix << error << "; nothing was imported\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
