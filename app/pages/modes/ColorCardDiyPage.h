#pragma once

#include "pages/modes/ColorCardDiyPageState.h"
#include "ui/base/BasePage.h"

#include <QVariantMap>

namespace kelto {

class ColorCardTile;
class EffectColourControls;
class RoundTextButton;
class TextInput;

// The route "/colorCardDiyPage" of the colour tab: the editor of a new or a
// user colour card. The colour tab's navigator makes it for that name with
// the pushed arguments (ColorCardDiyPageState::routeArguments) and shows it;
// the route completes with true after Save and with nothing after the back
// button.
class ColorCardDiyPage final : public BasePage {
    Q_OBJECT

public:
    explicit ColorCardDiyPage(QVariantMap arguments = {}, QWidget* parent = nullptr);

    ColorCardDiyPageState& state() const {
        return static_cast<ColorCardDiyPageState&>(pageState());
    }

protected:
    void updatePage() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* m_column;
    ColorCardTile* m_preview;
    TextInput* m_name;
    EffectColourControls* m_colours;
    RoundTextButton* m_saveButton;
};

}  // namespace kelto
