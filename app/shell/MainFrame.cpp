/*
 * Fills the frame with the page content, which may be null, and keeps the title bar at its top
 * left corner above that content.
 */
#include "shell/MainFrame.h"

#include "shell/TitleBar.h"
#include "ui/Style.h"

#include <QPainter>

namespace kelto {

MainFrame::MainFrame(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_titleBar(BasePage::create<TitleBar>(this)) {
    setObjectName(QStringLiteral("MainFrame"));
    if (m_content != nullptr) {
        m_content->setParent(this);
    }
    // setParent stacks the content above the title bar created earlier, so the bar is raised after
    // it.
    m_titleBar->raise();
}

void MainFrame::setTitles(const QStringList& titles, int entryCount, int selectedIndex,
                          TitleBarState::TitleTap onTitleTap) {
    m_titleBar->setTitles(titles, entryCount, selectedIndex, std::move(onTitleTap));
}

void MainFrame::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), style::color(kBackground));
}

void MainFrame::resizeEvent(QResizeEvent*) {
    if (m_content != nullptr) {
        m_content->setGeometry(rect());
    }
    m_titleBar->move(0, 0);
}

}  // namespace kelto
