#pragma once

#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/base/UiContext.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace kelto {

// The card a screen page shows while the screen cannot be captured: a
// warning sign, why in white and what to do under it. Hidden without a
// notice. Its texts come from the table when it paints, so it follows a
// language change; it is as wide as its texts need, up to the design width
// (then they wrap), and as high as they need at that width.
class ScreenCaptureNoticeView final : public QWidget {
    Q_OBJECT

public:
    explicit ScreenCaptureNoticeView(const UiContext& ui, QWidget* parent = nullptr);

    void showNotice(const std::optional<ScreenCaptureNotice>& notice);
    const std::optional<ScreenCaptureNotice>& notice() const { return m_notice; }

    // The card at its size, centred on centreX, its top at top (both in
    // window pixels of the parent).
    void placeAt(double centreX, double top);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Parts {
        QRectF disc;
        QRectF reason;
        QRectF remedy;
        double height = 0;
    };
    Parts partsFor(double width) const;
    void nameTexts();
    static double textLeft();
    QFont reasonFont() const;
    QFont remedyFont() const;

    UiContext m_ui;
    std::optional<ScreenCaptureNotice> m_notice;
    QImage m_sign;
};

}  // namespace kelto
