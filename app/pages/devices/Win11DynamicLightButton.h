#pragma once

#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QString>

#include <functional>

namespace kelto {

class BasePageState;
class QvImageView;

// The pill switch "Dynamic Lighting" of the home page's mode bar. The home
// page sets its flag at each build; a tap runs the callback.
class Win11DynamicLightButton : public ControlWidget {
    Q_OBJECT

public:
    Win11DynamicLightButton(const UiContext& ui, bool isWin11DL, std::function<void()> onTap = {},
                            QWidget* parent = nullptr);

    void setWin11DL(bool isWin11DL);
    bool isWin11DL() const { return m_isWin11DL; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    QString label() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void activate(const QPointF& position) override;

private:
    QFont labelFont() const;

    UiContext m_ui;
    bool m_isWin11DL;
    std::function<void()> m_onTap;
    QvImageView* m_picture;
};

// The switch of the current product (shown while linkage is off and the
// product's type supports Dynamic Lighting on this system). Its tap, in a
// rebuild of home, flips the current product's flag (sent and stored) and
// then runs refreshCurrentModePage, which shows the current mode page again.
Win11DynamicLightButton* buildWin11DynamicLightBtn(bool isWin11DL, BasePageState& home,
                                                   std::function<void()> refreshCurrentModePage,
                                                   QWidget* parent = nullptr);

// What the tap does. The product is the current one at tap time; nothing
// when there is none, linkage is on or the product is no LED product of a
// Dynamic Lighting type. Returns what to tell the user when the flag was not
// stored (it stays flipped); empty otherwise.
[[nodiscard]] QString onWin11DynamicLightTap(BasePageState& home,
                                             const std::function<void()>& refreshCurrentModePage);

}  // namespace kelto
