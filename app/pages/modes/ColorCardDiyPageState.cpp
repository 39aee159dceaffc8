/*
 * Keeps a working copy of one colour card and lends its name and colours to the base editor. The
 * copy starts as a placeholder, takes the route's card after the start, and reaches the user's
 * store only through onSave().
 */
#include "pages/modes/ColorCardDiyPageState.h"

#include "core/ErrorLogHandler.h"
#include "core/config/ColorCardConfigStores.h"

namespace kelto {

namespace {

EffectEditorTraits colorCardEditorTraits() {
    EffectEditorTraits traits;
    traits.previewKey = QStringLiteral("ColorCardDiyPageState");
    traits.minColours = ColorCardDiyPageState::kMinColours;
    return traits;
}

// Has as many colours as kMinColours asks for, so the editor has chips to show before the
// arguments are read.
ColorCardModel placeholderCard() {
    ColorCardModel card;
    card.id = -1;
    card.colorRgbList = {ColorRgbModel(0, 0, 0), ColorRgbModel(0, 0, 0)};
    return card;
}

}  // namespace

QVariantMap ColorCardDiyPageState::routeArguments(const ColorCardModel& card, bool isEdit) {
    return {{kModelArgument, QVariant::fromValue(card)}, {kIsEditArgument, isEdit}};
}

ColorCardDiyPageState::ColorCardDiyPageState(QVariantMap arguments, ThreadContext& context)
    : EffectEditorBase(colorCardEditorTraits(), context),
      m_arguments(std::move(arguments)),
      m_card(placeholderCard()) {}

void ColorCardDiyPageState::onPageStart() {
    showBackButton(false);
    after(0, [this] { readRouteArguments(); });
}

// The card is a copy in either case (the colour page reads its cards back
// from the store); a missing or mistyped argument is logged and the
// placeholder kept. The sliders start on the first chip's colour.
void ColorCardDiyPageState::readRouteArguments() {
    const QVariant model = m_arguments.value(kModelArgument);
    const QVariant isEdit = m_arguments.value(kIsEditArgument);
    // Both arguments must fit before either is used. The flag has to be a real bool: an int, which
    // toBool() would convert, is refused.
    const bool valid = model.canConvert<ColorCardModel>() && isEdit.typeId() == QMetaType::Bool;
    setState([&] {
        if (valid) {
            m_isEdit = isEdit.toBool();
            m_card = model.value<ColorCardModel>();
        } else {
            reportError(
                QStringLiteral("ColorCardDiyPage: the route's arguments are not "
                               "{model, isEdit}"));
        }
        m_isFirstBuild = false;
        // Must follow the card's assignment, or the sliders would show the placeholder's black.
        syncSlidersFromChip(colorIndex());
    });
}

// The pointers lead into m_card, so edits made through them show in card() and are what onSave()
// stores. A card has no templates or speed, so those stay unset.
EditedEffect ColorCardDiyPageState::editedEffect() {
    EditedEffect edited;
    edited.name = &m_card.name;
    edited.colours = &m_card.colorRgbList;
    return edited;
}

void ColorCardDiyPageState::onSave() {
    UserColorCardConfigFileProxy& store = context().service<UserColorCardConfigFileProxy>();
    popIfSaved(store.saveColorCard(m_card), store.path());
}

}  // namespace kelto
