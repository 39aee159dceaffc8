#pragma once

#include "shell/TitleBarState.h"
#include "ui/base/BasePage.h"

#include "ui/widgets/ControlPainting.h"

#include <optional>
#include <vector>

class QLabel;

namespace kelto {

class QvImageView;

// A tab of the title bar: a pill with its label, filled in the accent colour
// while selected and in the hover colour under the pointer; Tab reaches it
// and Space or Enter choose it, as a click does.
class TitleTabButton final : public ControlWidget {
    Q_OBJECT
public:
    explicit TitleTabButton(QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;

private:
    QString m_text;
    bool m_selected = false;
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
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    QPointF windowPoint(const QMouseEvent& event) const;

    QWidget* m_logoBlock;
    QvImageView* m_logo;
    QvImageView* m_linkLogo;
    QLabel* m_nameLabel;
    int m_nameLabelRadius = -1;
    QLabel* m_minimise;
    QvImageView* m_close;
    std::vector<TitleTabButton*> m_tabs;
    // A press on the band becomes a drag once the pointer has moved the
    // system's drag distance: a click there moves nothing.
    std::optional<QPointF> m_pressPoint;
    bool m_dragging = false;
};

}  // namespace kelto
