#include <ostream>
#include <string>

#include "cli/atomic_file.h"
#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/store_access.h"
#include "cli/store_commands.h"
#include "data/entry_store.h"
#include "platform/settings/registry_transfer.h"

namespace fen {

namespace {


}  // namespace

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!line.Parse(args, {})) return UsageError(err, line.Error(), "export [FILE]");
    if (line.Operands().size() > 1)
        return UsageError(err, Tr(UnexpectedArguments), "export [FILE]");
    const std::string file = line.Operands().empty() ? "-" : line.Operands()[0];
    if (!SettingsStoreReadable(err)) return ExitFailed;
    // The text is written as the store is read: a large store never sits in memory as text.
    std::string error;
    if (file == "-") {
        const platform::SettingsStatus status = platform::ExportRegistryText(
            ApplicationKey,
            [&out](std::string_view piece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                return static_cast<bool>(out);
            },
            error);
        if (status == platform::SettingsStatus::Ok) out.flush();
        if (status != platform::SettingsStatus::Ok && out) {
            err << ErrorPrefix << error << '\n';
            return ExitFailed;
        }
        if (!out) {
            err << ErrorPrefix << Tr(FEN_TR("Companion", "the text could not be written")) << '\n';
            return ExitFailed;
        }
        return ExitOk;
    }
    // Written beside the target and renamed over it, so a failed export never leaves a
    // half-written file in place of an older one.
    std::string exportError;
    platform::SettingsStatus exported = platform::SettingsStatus::Ok;
    // A damaged key still leaves a file with everything that could be read, and is named.
    const bool written = WriteFileAtomically(
        file,
        [&exportError, &exported](const FilePieceWriter& write) {
            exported = platform::ExportRegistryText(ApplicationKey, write, exportError);
            return exported == platform::SettingsStatus::Ok ||
                   exported == platform::SettingsStatus::Damaged;
        },
        error);
    if (!written) {
        err << ErrorPrefix << (error.empty() ? exportError : error) << '\n';
        return ExitFailed;
    }
    if (exported == platform::SettingsStatus::Damaged) {
        err << ErrorPrefix << exportError << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace fen
