#include "platform/window/contacts_source_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include "platform/window/overrides.h"

namespace fen::platform {

namespace {

std::function<std::optional<std::string>()>& TestAnswer() {
    static std::function<std::optional<std::string>()> answer;
    return answer;
}

// A plain file dialog takes either a file or a folder but not both: in "any file" mode
// confirming a selected folder would open it. Here confirming keeps whatever exists, so a
// .vcf file and a folder of them are both a choice; a double click still opens a folder.
class FileOrFolderDialog : public QFileDialog {
public:
    FileOrFolderDialog() {
        setWindowTitle(QStringLiteral("Contacts: a vCard file or a folder"));
        setFileMode(QFileDialog::AnyFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        setOption(QFileDialog::DontUseNativeDialog, true);
        setNameFilters(
            {QStringLiteral("vCard files (*.vcf *.VCF *.vcard)"), QStringLiteral("All files (*)")});
    }

    std::optional<QString> Chosen;

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && QFileInfo::exists(files.front())) {
            Chosen = QFileInfo(files.front()).absoluteFilePath();
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

std::optional<std::string> AskForContactsSourceWithDialog() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
    // On a platform without a screen nobody could answer, and the dialog would wait forever.
    const QString platform = QGuiApplication::platformName();
    const bool unseen =
        platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    if (unseen && !TestAnswer()) return std::nullopt;
    FileOrFolderDialog dialog;
    if (TestAnswer()) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            const std::optional<std::string> answer = TestAnswer()();
            if (!answer) {
                dialog.reject();
                return;
            }
            dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(*answer)));
            dialog.accept();
        });
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QString path = dialog.Chosen.value_or(QString());
    if (path.isEmpty() && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().front();
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

}  // namespace fen::platform

namespace fen::platform::internal {

std::function<std::optional<std::string>()>& ContactsDialogOverride() {
    return TestAnswer();
}

}  // namespace fen::platform::internal
