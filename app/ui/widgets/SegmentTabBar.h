#pragma once

#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace kelto {

// The selection a two-option bar shows.
class SegmentSelection {
public:
    explicit SegmentSelection(bool isFirstSelected) : m_firstSelected(isFirstSelected) {}

    bool isFirstSelected() const { return m_firstSelected; }
    // The owner's rebuild; true when the shown selection changed.
    bool follow(bool isFirstSelected);
    // A tap on a half: what to report (true = first), none for the selected half.
    std::optional<bool> tap(bool firstHalf);

private:
    bool m_firstSelected;
};

// A two-option pill with a highlight that slides to the chosen half.
class SegmentTabBar : public ControlWidget {
    Q_OBJECT

public:
    // Sizes in window pixels; the labels are translation keys.
    SegmentTabBar(const UiContext& ui, double width, double height, QString firstLabel,
                  QString secondLabel, std::function<void(bool)> onChanged, bool isFirstSelected,
                  QWidget* parent = nullptr);

    void setFirstSelected(bool isFirstSelected);
    const SegmentSelection& selection() const { return m_selection; }
    // 0 with the highlight on the first half, 1 on the second.
    double highlightPosition() const { return m_position; }

    QSize sizeHint() const override;

protected:
    void activate(const QPointF& position) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void slideTo(bool first);
    void tapHalf(bool firstHalf);

    UiContext m_ui;
    QString m_firstLabel;
    QString m_secondLabel;
    std::function<void(bool)> m_onChanged;
    SegmentSelection m_selection;
    double m_position;
    int m_hoveredHalf = -1;  // 0 first, 1 second
    QVariantAnimation* m_slide;
};

}  // namespace kelto
