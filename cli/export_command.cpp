#include <ostream>
#include <string>

#include "cli/atomic_file.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "data/entry_store.h"
#include "platform/settings/registry_transfer.h"

namespace fen {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

}  // namespace

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() > 1 || (args.size() == 1 && args[0].size() > 1 && args[0][0] == '-')) {
        err << "fennimore-cli export: unexpected arguments\nusage: fennimore-cli export [FILE]\n";
        return ExitUsage;
    }
    if (!SettingsStoreReadable(err)) return ExitFailed;
    std::string text;
    std::string error;
    if (platform::ExportRegistryText(ApplicationKey, text, error) != platform::SettingsStatus::Ok) {
        err << "fennimore-cli export: " << error << '\n';
        return ExitFailed;
    }
    if (args.empty() || args[0] == "-") {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            err << "fennimore-cli export: the text could not be written\n";
            return ExitFailed;
        }
        return ExitOk;
    }
    // Written beside the target and renamed over it, so a failed export never leaves a
    // half-written file in place of an older one.
    if (!WriteFileAtomically(args[0], text, error)) {
        err << "fennimore-cli export: " << error << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
