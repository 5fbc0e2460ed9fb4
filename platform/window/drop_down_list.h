#pragma once

// A dialog's drop-down list, shared by the platform's own .cpp files only (Qt types).

#include <QComboBox>

namespace fen::platform::internal {

// Opens as a list below the box, as tall as its template says (the box and the opened list
// together), rather than as a menu over the box that the style may stretch to the screen.
class DropDownList : public QComboBox {
public:
    DropDownList(QWidget* parent, int templateHeight);
    void showPopup() override;

private:
    int TemplateHeight;
};

}  // namespace fen::platform::internal
