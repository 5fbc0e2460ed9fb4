#include "platform/desktop/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <cstdlib>

#include "platform/desktop/overrides.h"

namespace fen::platform {

namespace {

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
    if (const ProgramStarter starter = internal::ProgramStarterOverride())
        return starter(program, arguments);
#endif
    if (program.empty()) return false;
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

bool OpenHelpPage(std::u16string_view target) {
    QString page = QString::fromUtf16(target.data(), static_cast<qsizetype>(target.size()));
    if (page.startsWith(QStringLiteral("file:"))) page = page.mid(5);
    const qsizetype hash = page.indexOf(u'#');
    const QString name = hash < 0 ? page : page.left(hash);
    const QString anchor = hash < 0 ? QString() : page.mid(hash + 1);
    // Only a plain file name: the page may not reach outside the help folders.
    if (name.isEmpty() || name.contains(u'/') || name == QStringLiteral("..")) return false;
    for (const QString& folder : HelpFolders()) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (!file.isFile()) continue;
        QUrl url = QUrl::fromLocalFile(file.canonicalFilePath());
        if (!anchor.isEmpty()) url.setFragment(anchor);
        return StartProgram("xdg-open", {url.toString().toStdString()});
    }
    return false;
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

ProgramStarter& ProgramStarterOverride() {
    static ProgramStarter starter;
    return starter;
}

}  // namespace fen::platform::internal
#endif
