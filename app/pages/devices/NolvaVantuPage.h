#pragma once

#include "pages/devices/NolvaVantuPageState.h"
#include "ui/base/BasePage.h"
#include "ui/widgets/ControlPainting.h"

class QLabel;

namespace kelto {

class ModelPageTipRow;
class QvImageView;

// One mounting of the standing bar: its picture in a rounded box, filled
// when it is the product's, over its name.
class MountingButton : public ControlWidget {
    Q_OBJECT

public:
    MountingButton(NolvaVantuPageState& state, bool isReversalButton, QWidget* parent = nullptr);

    void updateButton();
    QRgb fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;

private:
    NolvaVantuPageState& m_state;
    bool m_isReversalButton;
    QvImageView* m_picture;
    QLabel* m_label;
};

// The page of the bar that stands on the desk or hangs on the monitor.
class NolvaVantuPage final : public StatefulPage<NolvaVantuPageState> {
    Q_OBJECT

public:
    explicit NolvaVantuPage(std::optional<QVariantMap> arguments = std::nullopt,
                            QWidget* parent = nullptr);

    MountingButton* mountingButton(bool isReversalButton) const {
        return isReversalButton ? m_hanging : m_onDesk;
    }
    ModelPageTipRow* tipRow() const { return m_tipRow; }

protected:
    void updatePage() override;

private:
    void showFirstUseTipDialog();

    MountingButton* m_hanging;
    MountingButton* m_onDesk;
    ModelPageTipRow* m_tipRow;
};

}  // namespace kelto
