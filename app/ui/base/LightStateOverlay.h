#pragma once

#include "ui/base/LightPageState.h"
#include "ui/base/UiContext.h"

#include <QWidget>

namespace kelto {

class QvImageView;

// The layer over a light page while its light is off or Dynamic Lighting
// holds the product: it takes every tap and shows a card with a picture and
// the reason. Hidden for LightOverlay::none.
class LightStateOverlay : public QWidget {
    Q_OBJECT

public:
    explicit LightStateOverlay(const UiContext& ui, QWidget* parent = nullptr);

    void setOverlay(LightOverlay overlay);
    LightOverlay overlay() const { return m_overlay; }
    // The tip's translation key; empty for none.
    QString textKey() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF cardRect() const;
    QRectF textRect() const;
    void place();
    QFont tipFont() const;

    UiContext m_ui;
    LightOverlay m_overlay = LightOverlay::none;
    QvImageView* m_picture;
};

}  // namespace kelto
