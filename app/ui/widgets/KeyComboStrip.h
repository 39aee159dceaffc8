#pragma once

#include "ui/widgets/ControlPainting.h"

#include <QString>

#include <functional>

namespace kelto {

// How a strip places its content; the one value centres it.
enum class MyListButtonEnum { oneNewViewCenter };

// A strip's settings, named at the call.
struct KeyComboStripOptions {
    QString text;      // not shown
    double value = 0;  // what a tap reports
    bool isSelected = false;
    MyListButtonEnum layout = MyListButtonEnum::oneNewViewCenter;
};

// A selectable strip button that shows a prebuilt row centred on a pill:
// accent when selected, inactive grey otherwise, with a light inner border.
// A tap on the pill, or Space or Enter, selects it and reports value; the
// owner decides the selection.
class KeyComboStrip : public ControlWidget {
    Q_OBJECT

public:
    KeyComboStrip(QWidget* content, KeyComboStripOptions options, std::function<void(double)> onTap,
                  QWidget* parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    QWidget* content() const { return m_content; }
    // The pill, without the space below it.
    QRect pillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void activate(const QPointF& position) override;
    void activateByKey() override;

private:
    void tap();

    QString m_text;  // not shown
    std::function<void(double)> m_onTap;
    double m_value;
    bool m_isSelected;
    QWidget* m_content;
};

}  // namespace kelto
