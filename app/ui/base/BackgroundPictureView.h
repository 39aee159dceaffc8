#pragma once

#include "ui/Style.h"
#include "ui/base/BasePageState.h"
#include "ui/base/PageStateHost.h"

#include <QImage>
#include <QWidget>

class QVariantAnimation;

namespace kelto {

class Picture;

// After delayMs the background starts to darken (the pages appear over it).
class BackgroundPictureState : public BasePageState {
public:
    explicit BackgroundPictureState(QString hostName, ThreadContext& context)
        : BasePageState(context), m_hostName(std::move(hostName)) {}

    const QString& hostName() const { return m_hostName; }
    int delayMs() const { return m_delayMs; }
    bool isAnimating() const { return m_isAnimating; }
    // The darkening runs from the delay to 1500 ms after the start.
    int fadeMs() const;

    void onPageStart() override;

private:
    QString m_hostName;
    int m_delayMs = style::kBackgroundDelayMs;
    bool m_isAnimating = false;
};

// The picture the main page shows while it starts: the background filling the
// area, darkened to 0.9 black once its state starts animating. Not a page
// element, so hosts' hooks never reach it.
class BackgroundPictureView : public QWidget {
    Q_OBJECT

public:
    BackgroundPictureView(ThreadContext& context, const QString& hostName,
                          QWidget* parent = nullptr);
    ~BackgroundPictureView() override;

    BackgroundPictureState& state() const;
    double darkness() const { return m_darkness; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    PageStateHost m_host;
    QVariantAnimation* m_fade = nullptr;
    double m_darkness = 0;
    QImage m_rendered;
};

}  // namespace kelto
