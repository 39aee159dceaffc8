#pragma once

#include "shell/TitleBarState.h"
#include "ui/base/BasePage.h"

#include "ui/widgets/ControlPainting.h"

#include <functional>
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
    explicit TitleTabButton(const UiContext& ui, QWidget* parent = nullptr);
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

// The minimise mark of the title bar, a control as the tabs are.
class TitleBarMinimise final : public ControlWidget {
public:
    explicit TitleBarMinimise(std::function<void()> onTap, QWidget* parent = nullptr);
    // The mark's own size; the bar gives the control a larger box.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;

private:
    std::function<void()> m_onTap;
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

private:
    void layOut();
    QPointF windowPoint(const QMouseEvent& event) const;

    QWidget* m_logoBlock;
    QvImageView* m_logo;
    QvImageView* m_linkLogo;
    QLabel* m_nameLabel;
    int m_nameLabelRadius = -1;
    TitleBarMinimise* m_minimise;
    QvImageView* m_close;
    std::vector<TitleTabButton*> m_tabs;
    // A press on the band becomes a drag once the pointer has moved the
    // system's drag distance: a click there moves nothing.
    std::optional<QPointF> m_pressPoint;
    bool m_dragging = false;
};

}  // namespace kelto
