/*
 * Shows the three server prompts of a contacts import with Qt widgets: a sign-in box, a pick list
 * of address books and a progress box. The two prompts run their own modal loop and return an
 * empty optional on cancel, so the caller can stop the import at either step. ServerProgress keeps
 * its QProgressDialog behind a pointer to a private Window, which also holds the server's name
 * that each Set call writes into the label again. Captions and labels go through the "Dialog"
 * catalogue, and each box is owned by the window Owner picks.
 */
#include "platform/window/server_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <algorithm>

#include "base/translatable.h"
#include "platform/language/language.h"

namespace fen::platform {

namespace {

// Copies by pointer and length, so a string_view that is not null-terminated still converts whole.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Looks the English source text up in the "Dialog" context of the loaded catalogue.
QString Tr(std::u16string_view english) {
    return QString::fromStdU16String(Translate("Dialog", english));
}

// The active window, else the program's main window: right after another dialog closed no
// window may be active yet, and a dialog without an owner would open in the screen's middle.
QWidget* Owner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden widgets and other dialogs are passed over, so the fallback is the first visible
        // main window; nullptr leaves the dialog without an owner.
        if (widget->isVisible() && !qobject_cast<QDialog*>(widget)) return widget;
    }
    return nullptr;
}

}  // namespace

std::optional<ServerLogin> AskForServerLogin(std::string_view server, std::string_view user) {
    // Built on the stack: the layout, labels and buttons created below become its children and go
    // with it when the function returns.
    QDialog dialog(Owner());
    dialog.setWindowTitle(Tr(FEN_TR("Dialog", "Sign in to %1")).arg(Text(server)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* intro =
        new QLabel(Tr(FEN_TR("Dialog",
                             "The address book at %1 needs your user name and password. The "
                             "password is kept in the desktop's secret store."))
                       .arg(Text(server)));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    auto* userEdit = new QLineEdit(Text(user));
    auto* passwordEdit = new QLineEdit;
    passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(Tr(FEN_TR("Dialog", "&User name:")), userEdit);
    form->addRow(Tr(FEN_TR("Dialog", "&Password:")), passwordEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    (user.empty() ? userEdit : passwordEdit)->setFocus();
    dialog.setMinimumWidth(300);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The name is trimmed of surrounding blanks, but the password is taken exactly as typed.
    ServerLogin login{userEdit->text().trimmed().toStdString(), passwordEdit->text().toStdString()};
    // OK with either field left empty counts as a cancel, so callers only ever get a complete
    // login.
    if (login.User.empty() || login.Password.empty()) return std::nullopt;
    return login;
}

std::optional<std::string> AskForAddressBook(std::string_view server,
                                             const std::vector<std::string>& names) {
    QStringList items;
    for (const std::string& name : names)
        items.push_back(Text(name));
    bool chosen = false;
    // The list is not editable and starts at the first name; chosen stays false when the list box
    // is cancelled.
    const QString answer = QInputDialog::getItem(
        Owner(), Tr(FEN_TR("Dialog", "Address books at %1")).arg(Text(server)),
        Tr(FEN_TR("Dialog", "Import the birthdays of:")), items, 0, false, &chosen);
    if (!chosen) return std::nullopt;
    return answer.toStdString();
}

// Owns the progress box and the server's name that every Set writes into its label; it is kept out
// of the header so the header needs no Qt types.
struct ServerProgress::Window {
    explicit Window(QWidget* owner) : Dialog(owner) {}
    QProgressDialog Dialog;
    QString Server;
};

ServerProgress::ServerProgress(std::string_view server)
    : Self(std::make_unique<Window>(Owner())) {
    QProgressDialog& dialog = Self->Dialog;
    Self->Server = Text(server);
    dialog.setWindowTitle(Tr(FEN_TR("Dialog", "Import from contacts")));
    dialog.setLabelText(Tr(FEN_TR("Dialog", "Fetching contacts from %1…")).arg(Text(server)));
    // With the cancel button removed, the box offers no way to stop the fetch.
    dialog.setCancelButton(nullptr);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(500);
    // The box neither closes nor resets when the value reaches the maximum, so after a final Set
    // with done equal to total it stays up until the ServerProgress is destroyed.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // A range of 0 to 0 shows a busy indicator until the first Set gives a real range.
    dialog.setRange(0, 0);
    dialog.setValue(0);
}

ServerProgress::~ServerProgress() = default;

void ServerProgress::Set(int64_t done, int64_t total) {
    // The dialog counts in int; a book of more cards than that is shown in proportion.
    const int64_t scale = std::max<int64_t>(1, total / 1000000 + 1);
    // A total of 0 still gives a range of 0 to 1, so the box leaves the busy state.
    Self->Dialog.setRange(0, static_cast<int>(std::max<int64_t>(total, 1) / scale));
    Self->Dialog.setLabelText(Tr(FEN_TR("Dialog", "Fetching contacts from %1:\n%2 of %3 cards"))
                                  .arg(Self->Server)
                                  .arg(done)
                                  .arg(total));
    // done is divided by the same factor as the range, which keeps the bar in proportion while the
    // label shows the raw counts.
    Self->Dialog.setValue(static_cast<int>(done / scale));
}

}  // namespace fen::platform
