#pragma once

#include "ui/base/UiContext.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace kelto {

// What a dialog card holds. Lengths are window pixels (already scaled);
// the defaults that depend on the scaling are filled in by defaults().
struct AlertDialogOptions {
    QString title;
    double height = 0;
    double topGap = 0;
    QWidget* content = nullptr;     // shown under the title; none: an empty box
    std::vector<QWidget*> buttons;  // in one row, the free space spread around them
    double width = 0;
    bool showTitle = true;
    double bottomGap = 0;
    Qt::Alignment crossAxisAlignment = Qt::AlignHCenter;
    double titleGap = 25;
    double paddingLeft = 0;
    double paddingRight = 0;

    // width scaleWidth(600), the rest as declared.
    static AlertDialogOptions defaults();
};

// The standard dialog card: white, corners of radius 10, a column of the
// top gap, the bold title, the content, the bottom gap and the button row.
// The column scrolls when it is taller than the card.
class BaseAlertDialog : public QWidget {
    Q_OBJECT

public:
    BaseAlertDialog(const UiContext& ui, AlertDialogOptions options, QWidget* parent = nullptr);

    const AlertDialogOptions& options() const { return m_options; }
    QLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AlertDialogOptions m_options;
    QLabel* m_title = nullptr;
};

// The card of most dialogs: the text in black at the body size under the
// title; 600 x 250 with gaps of 55 above and 35 below (design).
BaseAlertDialog* createTextDialogCard(const UiContext& ui, const QString& title,
                                      const QString& text, std::vector<QWidget*> buttons);
// The same card with no content: a title and a row of buttons.
BaseAlertDialog* createDialogCard(const UiContext& ui, const QString& title,
                                  std::vector<QWidget*> buttons);

// A row that scrolls sideways, its children spaced evenly apart, with a
// bottom margin for the scroll bar. The scroll bar is the caller's to drive.
class ScrollRow : public QScrollArea {
    Q_OBJECT

public:
    ScrollRow(std::vector<QWidget*> children, double spacing,
              Qt::Alignment mainAxisAlignment = Qt::AlignLeft, QWidget* parent = nullptr);
};

}  // namespace kelto
