#pragma once

#include "pages/devices/Plim310PageState.h"
#include "ui/base/BasePage.h"

namespace kelto {

class ModelPageTipRow;
class QvImageView;

// The lamp's page: its picture in the present direction, the two tips and
// the button that reverses it.
class Plim310Page final : public StatefulPage<Plim310PageState> {
    Q_OBJECT

public:
    explicit Plim310Page(std::optional<QVariantMap> arguments = std::nullopt,
                         QWidget* parent = nullptr);

    QvImageView* directionPicture() const { return m_picture; }
    ModelPageTipRow* tipRow() const { return m_tipRow; }

protected:
    void updatePage() override;

private:
    QvImageView* m_picture;
    ModelPageTipRow* m_tipRow;
};

}  // namespace kelto
