#pragma once

#include "model/ColorCardModel.h"
#include "pages/modes/EffectEditorBase.h"

#include <QVariantMap>

namespace kelto {

// The colour-card editor's rules: a new or a user colour card edited (its
// name and 2 to 8 colours, each recoloured by hue, saturation and
// brightness). An existing card is edited as a copy, so going back leaves
// the stored card as it was; Save stores the card in the user's
// colorCardConfig.json (by id) and pops the route with true, the back
// button pops with nothing.
//
// The route: kRoute with routeArguments(card, isEdit), both keys present.
class ColorCardDiyPageState : public EffectEditorBase {
public:
    static inline const QString kRoute = QStringLiteral("/colorCardDiyPage");
    static constexpr int kMinColours = 2;

    // The route's arguments: {"model": a ColorCardModel, "isEdit": bool}.
    static QVariantMap routeArguments(const ColorCardModel& card, bool isEdit);

    explicit ColorCardDiyPageState(QVariantMap arguments, ThreadContext& context);

    QString typeName() const override { return QStringLiteral("ColorCardDiyPageState"); }
    void onPageStart() override;

    // The placeholder card (id -1, two black colours) until the arguments
    // are read, a zero delay after the start.
    const ColorCardModel& card() const { return m_card; }
    bool isFirstBuild() const { return m_isFirstBuild; }
    bool isEdit() const { return m_isEdit; }

    // The chip row and the sliders, under the names of the editor's parts.
    void onSelectChip(int index) { selectColour(index); }
    void onAddChip() { addColour(); }
    void onRemoveChip() { removeColour(); }
    void syncSlidersFromChip(int index) { takeHsv(index); }
    void applyHsvToChip() { recolour(); }
    // Stores the card as it is (no checks) and pops the route with true; a
    // write that fails warns and leaves the editor as it is.
    void onSave();

protected:
    EditedEffect editedEffect() override;

private:
    void readRouteArguments();

    QVariantMap m_arguments;
    ColorCardModel m_card;
    bool m_isFirstBuild = true;
    bool m_isEdit = false;
};

}  // namespace kelto
