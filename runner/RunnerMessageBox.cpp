/*
 * Builds the runner's message box: the base class gets the icon, caption, text and a single OK
 * button, then one style sheet is filled from the header's three colour constants and the button
 * is stripped of its icon. The style sits on the box itself, so it works without an
 * application-wide style.
 */
#include "RunnerMessageBox.h"

#include <QColor>
#include <QIcon>
#include <QPushButton>

namespace kelto {

namespace {

// Drops the alpha byte, since HexRgb writes six digits: 0xFF192231 becomes "#192231".
QString hex(QRgb colour) {
    return QColor::fromRgba(colour).name(QColor::HexRgb);
}

}  // namespace

RunnerMessageBox::RunnerMessageBox(const QString& caption, const QString& text, bool isWarning)
    : QMessageBox(isWarning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text,
                  QMessageBox::Ok) {
    setObjectName(QStringLiteral("runnerMessageBox"));
    // The second placeholder serves label text, button text and focus border alike. The 18px
    // radius is half the 36px minimum height, which gives the button round ends.
    setStyleSheet(QStringLiteral("QMessageBox { background: %1; }"
                                 "QLabel { color: %2; font-family: 'Noto Sans'; font-size: 15px;"
                                 " min-width: 320px; padding: 12px 8px; }"
                                 "QPushButton { background: %3; color: %2; border: none;"
                                 " border-radius: 18px; font-family: 'Noto Sans'; font-size: 14px;"
                                 " min-width: 110px; min-height: 36px; padding: 0 18px; }"
                                 "QPushButton:focus { outline: none; border: 1px solid %2; }")
                      .arg(hex(kPanel), hex(kText), hex(kAccent)));
    if (QAbstractButton* ok = button(QMessageBox::Ok)) {
        ok->setObjectName(QStringLiteral("runnerMessageBoxOk"));
        ok->setIcon(QIcon());  // the desktop theme's tick is no part of Kelto's buttons
    }
}

}  // namespace kelto
