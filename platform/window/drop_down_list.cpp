#include "platform/window/drop_down_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <algorithm>

namespace fen::platform::internal {

namespace {

// The application's style, except that the opened list is a list and not a menu: only then do
// the visible rows follow maxVisibleItems.
class ListPopupStyle : public QProxyStyle {
public:
    ListPopupStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

DropDownList::DropDownList(QWidget* parent, int templateHeight)
    : QComboBox(parent), TemplateHeight(templateHeight) {
    auto* style = new ListPopupStyle;
    style->setParent(this);
    setStyle(style);
}

void DropDownList::showPopup() {
    const int rowHeight = std::max(view()->sizeHintForRow(0), 1);
    // The frame of the opened list takes a few pixels of the template's height too.
    const int listHeight = TemplateHeight - height() - 2 * view()->frameWidth();
    setMaxVisibleItems(std::max(listHeight / rowHeight, 1));
    QComboBox::showPopup();
}

}  // namespace fen::platform::internal
