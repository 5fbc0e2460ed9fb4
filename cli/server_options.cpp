/*
 * Turns a server address and the shared server options into a ServerAccess, gives hints for
 * failures, and keeps in the secret store what the server accepted. ResolveServerAccess runs first
 * and sets PasswordGiven and AuthorityGiven. The caller then talks to the server with the result
 * and uses ServerFailureHint on a failure. KeepAcceptedAccess is called only after success and
 * reads those two flags to decide what to store. The password is looked for on standard input,
 * then in the secret store, then at a terminal prompt, in that order.
 */
#include "cli/server_options.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/companion_text.h"

namespace fen {

namespace {

// Handed to sync::LimitPasswordStoreWait at the start of ResolveServerAccess.
constexpr int32_t SecretStoreWaitMs = 5000;

// Strips every trailing CR and LF, so a line ending in "\r\n" loses both; line breaks inside the
// text are kept.
void DropLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
}

// Asks on the controlling terminal with echo off; nothing when there is no terminal.
std::optional<std::string> AskAtTerminal(const std::string& prompt) {
    // Opening /dev/tty rather than standard input reaches the user even when standard input is
    // redirected; without a controlling terminal the open fails and the result is nullopt.
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return std::nullopt;
    const int fd = fileno(tty);
    termios before{};
    // When the terminal attributes cannot be read, the prompt still runs with echo left as it is,
    // and nothing is restored afterwards.
    const bool echoOff = tcgetattr(fd, &before) == 0;
    if (echoOff) {
        termios quiet = before;
        // ECHO off hides the typed password, while ECHONL still echoes the newline so later output
        // starts on a fresh line; TCSAFLUSH also discards input typed before the prompt.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::fputs(prompt.c_str(), tty);
    std::fflush(tty);
    std::string line;
    char buffer[256];
    bool read = false;
    // Each fgets call reads at most 255 bytes, so a longer line is assembled across calls until
    // its newline or end of input.
    while (std::fgets(buffer, sizeof buffer, tty)) {
        read = true;
        line += buffer;
        if (!line.empty() && line.back() == '\n') break;
    }
    // The old attributes are restored before the file is closed, whatever was read, so the
    // terminal never stays without echo.
    if (echoOff) tcsetattr(fd, TCSAFLUSH, &before);
    std::fclose(tty);
    // End of input before any byte gives nullopt, while an empty line gives an empty string, which
    // the caller also rejects.
    if (!read) return std::nullopt;
    DropLineEnd(line);
    return line;
}

}  // namespace

bool ResolveServerAccess(const std::string& text, const CommandLine& line, ServerAccess& access,
                         std::string& problem) {
    // Reset first, so no field from an earlier call survives a failure return.
    access = {};
    // A terminal command has no unlock dialog to wait for: a store that does not answer within
    // a few seconds is not there, and the run goes on without it.
    sync::LimitPasswordStoreWait(SecretStoreWaitMs);
    if (!sync::SplitServerAddress(text, access.Address, problem)) return false;
    // --user overrides a user name taken from the address text.
    if (line.Has("--user")) access.Address.User = line.Value("--user");
    access.Options = sync::DefaultDavOptions();
    access.Options.User = access.Address.User;
    access.AuthorityGiven = line.Has("--ca-file");
    // Only an explicit --ca-file sets AuthorityGiven, so an authority remembered from an earlier
    // run is never written back by KeepAcceptedAccess.
    access.Options.CaFile = access.AuthorityGiven ? line.Value("--ca-file")
                                                  : sync::RememberedAuthority(access.Address.Address);
    // --password-stdin takes precedence over the store and the prompt and reads only the first
    // line; an empty line fails here instead of falling through to the other sources.
    if (line.Has("--password-stdin")) {
        std::string password;
        std::getline(std::cin, password);
        DropLineEnd(password);
        if (password.empty()) {
            problem =
                Tr(FEN_TR("Companion", "--password-stdin found no password on standard input"));
            return false;
        }
        if (access.Options.User.empty()) {
            problem =
                Tr(FEN_TR("Companion", "a password needs a user name: give it with --user NAME"));
            return false;
        }
        access.Options.Password = password;
        access.PasswordGiven = true;
        return true;
    }
    // Without a user the server is asked without a password; it says when it wants one.
    if (access.Options.User.empty()) return true;
    std::string stored;
    std::string storeProblem;
    // A stored password leaves PasswordGiven false, so KeepAcceptedAccess does not store it again;
    // storeProblem is kept for the final message in case no other source works.
    if (sync::LoadPassword(access.Address.Address, access.Options.User, stored, storeProblem)) {
        access.Options.Password = stored;
        return true;
    }
    // The prompt is tried only when standard input is a terminal; otherwise the run goes straight
    // to the error below.
    if (isatty(STDIN_FILENO)) {
        const std::optional<std::string> typed =
            AskAtTerminal(TrFill(FEN_TR("Companion", "Password for %1 at %2: "),
                                 {access.Options.User, access.Address.Address}));
        if (typed && !typed->empty()) {
            access.Options.Password = *typed;
            access.PasswordGiven = true;
            return true;
        }
    }
    problem = TrFill(FEN_TR("Companion",
                            "no password for %1 at %2: give it with --password-stdin "
                            "or run the command in a terminal"),
                     {access.Options.User, access.Address.Address});
    // The secret store's own reason, when it gave one, is appended in parentheses.
    if (!storeProblem.empty()) problem += " (" + storeProblem + ")";
    return false;
}

std::string ServerFailureHint(sync::DavFailure kind, bool unknownAuthority,
                              const ServerAccess& access) {
    // The --user hint is given only for an Unauthorized answer with no user name, and it takes
    // precedence over the authority hint.
    if (kind == sync::DavFailure::Unauthorized && access.Options.User.empty())
        return " " + Tr(FEN_TR("Companion", "Give the user name with --user NAME."));
    if (unknownAuthority) return " " + Tr(AuthorityHint);
    return {};
}

std::vector<std::string> KeepAcceptedAccess(const ServerAccess& access) {
    std::vector<std::string> warnings;
    std::string problem;
    if (access.PasswordGiven &&
        !sync::KeepPassword(access.Address.Address, access.Options.User, access.Options.Password,
                            problem))
        warnings.push_back(TrFill(FEN_TR("Companion",
                                         "the password was not kept, so it will be "
                                         "asked again next time: %1"),
                                  {problem}));
    // Only a non-empty authority given with --ca-file is remembered; problem is shared with the
    // password step, so it holds the text of whichever call failed last.
    if (access.AuthorityGiven && !access.Options.CaFile.empty() &&
        !sync::RememberAuthority(access.Address.Address, access.Options.CaFile, problem))
        warnings.push_back(
            TrFill(FEN_TR("Companion", "%1; give --ca-file again next time"), {problem}));
    return warnings;
}

}  // namespace fen
