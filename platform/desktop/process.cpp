/*
 * Starts outside programs through QProcess, either detached or watched with a callback that gets
 * the exit code, and opens help pages by finding the page file in a list of folders and handing
 * its file URL to xdg-open through the watched starter. In test builds both starters first consult
 * the override from overrides.h, which replaces the start while it is set. OpenHelpPage reports
 * trouble through its handler, either at once or later from the event loop when xdg-open exits.
 */
#include "platform/desktop/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <cstdlib>
#include <memory>

#include "platform/desktop/overrides.h"
#include "platform/language/language.h"

namespace fen::platform {

namespace {

// The order here is the search order: the variable (only when set and not empty), the executable's
// folder, ../share/fennimore beside it, then the build's resources folder.
QStringList HelpFolders() {
    QStringList folders;
    if (const char* configured = std::getenv("FENNIMORE_HELP_DIR"); configured && *configured) {
        folders << QString::fromLocal8Bit(configured);
    }
    const QString executableDir = QCoreApplication::applicationDirPath();
    folders << executableDir << QDir(executableDir).filePath(QStringLiteral("../share/fennimore"));
#ifdef FEN_SOURCE_RESOURCES_DIR
    folders << QStringLiteral(FEN_SOURCE_RESOURCES_DIR);
#endif
    return folders;
}

}  // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
#if FEN_TEST_SEAMS
    // An empty override converts to false, so the real start below runs.
    if (const ProgramStarter starter = internal::ProgramStarterOverride())
        return starter(program, arguments);
#endif
    // An empty program is refused before QProcess sees it.
    if (program.empty()) return false;
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

void StartWatchedProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::function<void(int exitCode)> finished) {
#if FEN_TEST_SEAMS
    if (const ProgramStarter starter = internal::ProgramStarterOverride()) {
        // A refused start reports -1 at once, as a real failed start does; an accepted one never
        // calls finished.
        if (!starter(program, arguments)) finished(-1);
        return;
    }
#endif
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // Owned by the application, so a process still running at exit is reaped, not leaked.
    auto* process = new QProcess(QCoreApplication::instance());
    // A crash exit reports -1. deleteLater defers the deletion to the event loop, because the
    // process object is still emitting this signal.
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         finished(status == QProcess::NormalExit ? exitCode : -1);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finished](QProcess::ProcessError error) {
                         // Other errors, such as a crash, are followed by finished, which reports
                         // them. A start that fails gets no finished signal, so it is reported
                         // here.
                         if (error != QProcess::FailedToStart) return;
                         process->deleteLater();
                         finished(-1);
                     });
    process->start(QString::fromStdString(program), list);
}

bool OpenHelpPage(std::u16string_view target, HelpFailureHandler failed) {
    // Returns false so that each caller can return its result directly.
    const auto fail = [&failed](HelpProblem problem, int exitCode, const QString& path) {
        if (failed) failed({problem, exitCode, path.toStdU16String()});
        return false;
    };
    QString page = QString::fromUtf16(target.data(), static_cast<qsizetype>(target.size()));
    if (page.startsWith(QStringLiteral("file:"))) page = page.mid(5);
    // "file:pxguide.htm#dates" gives name "pxguide.htm" and anchor "dates"; without "#" the anchor
    // stays empty.
    const qsizetype hash = page.indexOf(u'#');
    const QString name = hash < 0 ? page : page.left(hash);
    const QString anchor = hash < 0 ? QString() : page.mid(hash + 1);
    // Only a plain file name: the page may not reach outside the help folders.
    if (name.isEmpty() || name.contains(u'/') || name == QStringLiteral(".."))
        return fail(HelpProblem::PageNotFound, 0, name);
    // A translated page lies in a folder named after its language ("de/pxguide.htm") beside the
    // English one, which stands in for it where there is none.
    const QString language = QString::fromStdString(TranslationLanguage());
    // With language "de" and folders A and B, the candidates are A/de/NAME, A/NAME, B/de/NAME,
    // B/NAME.
    QStringList candidates;
    for (const QString& folder : HelpFolders()) {
        if (!language.isEmpty()) candidates << QDir(folder).filePath(language + u'/' + name);
        candidates << QDir(folder).filePath(name);
    }
    QStringList searched;
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        // Every candidate tried is kept as a cleaned absolute path for the not-found report.
        searched << QDir::cleanPath(file.absoluteFilePath());
        if (!file.isFile()) continue;
        const QString path = file.canonicalFilePath();
        QUrl url = QUrl::fromLocalFile(path);
        if (!anchor.isEmpty()) url.setFragment(anchor);
        // Cleared when xdg-open fails to start, which is heard of before the call returns.
        const auto started = std::make_shared<bool>(true);
        const auto ended = [started, failed, path](int exitCode) {
            // Exit code 0 means the page was handed over, and nothing is reported.
            if (exitCode == 0) return;
            if (exitCode < 0) *started = false;
            if (!failed) return;
            // xdg-open's own codes: 3 is "no program for this kind of file".
            const HelpProblem problem = exitCode < 0    ? HelpProblem::NoOpener
                                        : exitCode == 3 ? HelpProblem::NoBrowser
                                                        : HelpProblem::OpenerFailed;
            failed({problem, exitCode, path.toStdU16String()});
        };
        StartWatchedProgram("xdg-open", {url.toString().toStdString()}, ended);
        // Only the first candidate that is a file is opened; the result is false only if a failed
        // start was already heard.
        return *started;
    }
    // Reached only when no candidate is a file; the paths are joined one per line.
    return fail(HelpProblem::PageNotFound, 0, searched.join(u'\n'));
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

ProgramStarter& ProgramStarterOverride() {
    // Empty until a test assigns it.
    static ProgramStarter starter;
    return starter;
}

}  // namespace fen::platform::internal
#endif
