#pragma once

#include "ui/base/UiContext.h"

#include <QWidget>

#include <functional>

namespace kelto {

// The download's ring and percentage. It reads the progress (0..1) from its
// source at the start and every 100 ms while it exists; it never writes it.
class DownloadProgressView : public QWidget {
    Q_OBJECT

public:
    DownloadProgressView(const UiContext& ui, std::function<double()> progressSource,
                         QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    // progress x 100, rounded, and "%".
    QString percentText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void poll();

    UiContext m_ui;
    std::function<double()> m_source;
    double m_progress = 0;
};

// The ring of a level from 0 to 1: a faint full circle with an accent arc
// from the top, clockwise. The box's width gives the diameter.
void paintLevelRing(QPainter& painter, const QRectF& box, double level);

// A widget that paints the level ring (behind a sub-device's battery level).
class LevelRing : public QWidget {
    Q_OBJECT

public:
    explicit LevelRing(double level, QWidget* parent = nullptr);

    double level() const { return m_level; }
    void setLevel(double level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_level;
};

}  // namespace kelto
