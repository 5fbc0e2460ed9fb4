#include "platform/window/contacts_source_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>

#include "base/translatable.h"
#include "platform/language/language.h"
#include "platform/window/overrides.h"

namespace fen::platform {

namespace {

#if FEN_TEST_SEAMS
std::function<std::optional<std::string>()>& TestAnswer() {
    static std::function<std::optional<std::string>()> answer;
    return answer;
}
#endif

QString Tr(std::u16string_view english) {
    return QString::fromStdU16String(Translate("Dialog", english));
}

// A plain file dialog takes either a file or a folder but not both: in "any file" mode
// confirming a selected folder would open it. Here confirming keeps whatever exists, so a
// .vcf file and a folder of them are both a choice; a double click still opens a folder.
bool IsServerAddress(const QString& text) {
    return text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

// The address of an address book on a server may be typed into the name field instead.
class FileOrFolderDialog : public QFileDialog {
public:
    FileOrFolderDialog() {
        setWindowTitle(
            Tr(FEN_TR("Dialog", "Contacts: a vCard file, a folder or a server address")));
        setFileMode(QFileDialog::AnyFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        setOption(QFileDialog::DontUseNativeDialog, true);
        setNameFilters({Tr(FEN_TR("Dialog", "vCard files (*.vcf *.VCF *.vcard)")),
                        Tr(FEN_TR("Dialog", "All files (*)"))});
        setLabelText(QFileDialog::FileName,
                     Tr(FEN_TR("Dialog", "File, folder or https:// address:")));
        NameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }

    std::optional<QString> Chosen;
    QLineEdit* NameField = nullptr;

    void accept() override {
        const QString typed = NameField ? NameField->text().trimmed() : QString();
        if (IsServerAddress(typed)) {
            Chosen = typed;
            QDialog::accept();
            return;
        }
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
#if FEN_TEST_SEAMS
    if (unseen && !TestAnswer()) return std::nullopt;
    FileOrFolderDialog dialog;
    if (TestAnswer()) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            const std::optional<std::string> answer = TestAnswer()();
            if (!answer) {
                dialog.reject();
                return;
            }
            const QString path = QFile::decodeName(QByteArray::fromStdString(*answer));
            if (IsServerAddress(path) && dialog.NameField) {
                dialog.NameField->setText(path);
            } else {
                dialog.selectFile(path);
            }
            dialog.accept();
        });
    }
#else
    if (unseen) return std::nullopt;
    FileOrFolderDialog dialog;
#endif
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QString path = dialog.Chosen.value_or(QString());
    if (path.isEmpty() && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().front();
    if (IsServerAddress(path)) return path.toStdString();
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

std::function<std::optional<std::string>()>& ContactsDialogOverride() {
    return TestAnswer();
}

}  // namespace fen::platform::internal
#endif
