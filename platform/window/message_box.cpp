#include "platform/window/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "platform/diagnostics/diagnostic_file.h"
#include "platform/language/language.h"
#include "platform/window/overrides.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace {

using namespace internal;

constexpr uint32_t ButtonsMask = 0x0F;
constexpr uint32_t IconMask = 0xF0;

#if FEN_TEST_SEAMS
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}
#endif

// What closing the box without a button means for each set of buttons.
int32_t CloseAnswer(uint32_t flags) {
    switch (flags & ButtonsMask) {
        case MessageBoxOkCancel:
        case MessageBoxYesNoCancel:
            return AnswerCancel;
        case MessageBoxYesNo:
            return AnswerNo;
        default:
            return AnswerOk;
    }
}

QMessageBox::Icon IconOf(uint32_t flags) {
    switch (flags & IconMask) {
        case MessageBoxIconError:
            return QMessageBox::Critical;
        case MessageBoxIconQuestion:
            return QMessageBox::Question;
        case MessageBoxIconExclamation:
            return QMessageBox::Warning;
        case MessageBoxIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonAnswer {
    QMessageBox::StandardButton Button;
    int32_t Answer;
};

// The buttons' own texts, for a catalogue to translate; English keeps Qt's.
std::u16string_view ButtonText(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Yes:
            return FEN_TR("Message", "&Yes");
        case QMessageBox::No:
            return FEN_TR("Message", "&No");
        case QMessageBox::Cancel:
            return FEN_TR("Message", "Cancel");
        default:
            return FEN_TR("Message", "OK");
    }
}

std::vector<ButtonAnswer> ButtonsOf(uint32_t flags) {
    switch (flags & ButtonsMask) {
        case MessageBoxOkCancel:
            return {{QMessageBox::Ok, AnswerOk}, {QMessageBox::Cancel, AnswerCancel}};
        case MessageBoxYesNoCancel:
            return {{QMessageBox::Yes, AnswerYes},
                    {QMessageBox::No, AnswerNo},
                    {QMessageBox::Cancel, AnswerCancel}};
        case MessageBoxYesNo:
            return {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}};
        default:
            return {{QMessageBox::Ok, AnswerOk}};
    }
}
// A diagnostic for scripts, such as the end-to-end tests, that cannot read a box's text from
// the screen: when FENNIMORE_MESSAGE_LOG names a file, every box shown adds one line to it:
// caption, flags and text separated by TABs, a line feed in the text written as "\n". Only
// where that is safe (DiagnosticFile).
void LogShownBox(std::u16string_view text, std::u16string_view caption, uint32_t flags) {
    static DiagnosticFile log("FENNIMORE_MESSAGE_LOG");
    if (!log.Named()) return;
    const QString oneLine = ToQString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    log.Append(ToQString(caption).toStdString() + '\t' + std::to_string(flags) + '\t' +
               oneLine.toStdString() + '\n');
}

}  // namespace

int32_t MessageBox(WindowHandle owner, std::u16string_view sourceText,
                   std::u16string_view sourceCaption, uint32_t flags) {
    // Boxes are shown in the user's language: the texts given are the English ones.
    const std::u16string translatedText = Translate("Message", sourceText);
    const std::u16string translatedCaption = Translate("Message", sourceCaption);
    const std::u16string_view text = translatedText;
    const std::u16string_view caption = translatedCaption;
#if FEN_TEST_SEAMS
    if (const MessageBoxAnswerer answerer = Answerer()) {
        return answerer(
            MessageBoxRecord{owner, std::u16string(text), std::u16string(caption), flags});
    }
#endif
    EnsureApplication();
    WindowRecord* ownerRecord = Find(owner);
    QWidget* parent = ownerRecord && ownerRecord->Widget ? ownerRecord->Widget->window() : nullptr;
    QMessageBox box(IconOf(flags), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, int32_t>> answers;
    QAbstractButton* escape = nullptr;
    for (const ButtonAnswer& button : ButtonsOf(flags)) {
        QAbstractButton* added = box.addButton(button.Button);
        if (TranslationActive())
            added->setText(ToQString(Translate("Message", ButtonText(button.Button))));
        answers.emplace_back(added, button.Answer);
        if (button.Answer == CloseAnswer(flags)) escape = added;
    }
    box.setEscapeButton(escape);
    LogShownBox(text, caption, flags);
    const ModalScope modal;
    box.exec();
    for (const auto& [button, answer] : answers) {
        if (box.clickedButton() == button) return answer;
    }
    return CloseAnswer(flags);
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

MessageBoxAnswerer& MessageBoxOverride() {
    return Answerer();
}

int32_t MessageBoxCloseAnswer(uint32_t flags) {
    return CloseAnswer(flags);
}

}  // namespace fen::platform::internal
#endif
