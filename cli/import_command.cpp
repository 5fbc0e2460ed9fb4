#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "formats/registry_text.h"
#include "platform/settings/registry_transfer.h"

namespace fen {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;

bool ReadAll(const std::string& path, std::string& bytes) {
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // Read into room of the file's size: a buffer that grows as it reads takes up to twice it.
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
    return !in.bad() && in.gcount() == size;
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
    // The whole file is checked before the store is touched, then read again change by change
    // into the store: a large file's changes would take many times its size in memory.
    std::string error;
    if (!formats::ParseRegistryText(
            bytes, [](formats::RegistryChange&) { return true; }, error)) {
        err << ErrorPrefix << path << ": " << error << "; nothing was imported\n";
        return ExitFailed;
    }
    if (!SettingsStoreReadable(err)) return ExitFailed;
    const auto read = [&bytes, &error](const formats::RegistryChangeSink& take) {
        return formats::ParseRegistryText(bytes, take, error);
    };
    if (platform::ApplyRegistryChanges(read, error) != platform::SettingsStatus::Ok) {
        err << ErrorPrefix << error << "; nothing was imported\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
