#pragma once

#include "shell/TitleBarState.h"
#include "ui/base/BasePage.h"

#include <QAbstractButton>

#include <vector>

class QLabel;

namespace kelto {

class QvImageView;

// A tab of the title bar: a pill with its label, filled in the accent colour
// while selected and in the hover colour under the pointer.
class TitleTabButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit TitleTabButton(QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_selected = false;
    bool m_hovered = false;
};

// The application's own title bar across the top of the main page: the
// logo block, the main page's tabs, minimise and close; dragging anywhere
// else in its band moves the window.
class TitleBar final : public StatefulPage<TitleBarState> {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent = nullptr);

    // The element's fields, handed in at every build of its owner.
    void setTitles(const QStringList& titles, int entryCount, int selectedIndex,
                   TitleBarState::TitleTap onTitleTap);

    const std::vector<TitleTabButton*>& tabs() const { return m_tabs; }

protected:
    void updatePage() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    QPointF windowPoint(const QMouseEvent& event) const;

    QWidget* m_logoBlock;
    QvImageView* m_logo;
    QvImageView* m_linkLogo;
    QLabel* m_nameLabel;
    QLabel* m_minimise;
    QvImageView* m_close;
    std::vector<TitleTabButton*> m_tabs;
    bool m_dragging = false;
};

}  // namespace kelto
