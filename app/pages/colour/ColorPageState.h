#pragma once

#include "pages/colour/ColorCardComponent.h"
#include "pages/colour/ColorPageHelper.h"
#include "pages/colour/ColorPageRoutes.h"
#include "runtime/Lifetime.h"
#include "ui/base/LightPageState.h"

#include <QObject>
#include <QRgb>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kelto {

// The rules of one colour page (the COLOUR tab's parent page, or a child page
// for one wired product or one sub-device): what its show hook starts, which
// view the connected products give, the taps of those views, the periodic
// refresh of the sub-devices and the hand-over of the edited model to the
// parent. Main thread; every delayed step is bound to the page.
class ColorPageState : public LightPageState {
public:
    enum class View {
        background,        // the empty state
        oneKelto,          // one wired product's outline
        keltoProducts,     // the linked wired products' tiles
        wirelessProducts,  // the sub-devices' tiles
        allProducts,       // both kinds of tiles
        oneWireless,       // the operated sub-device
    };

    static constexpr int kListAnimationDelayMs = 5;
    static constexpr int kReplayDelayMs = 50;
    static constexpr int kAdjustDelayMs = 100;
    static constexpr int kSecondRefreshDelayMs = 50;
    static constexpr int kArgumentsDelayMs = 110;
    static constexpr int kTwoLampType = 29;
    static inline const QString kParentKey = QStringLiteral("ColorPage-parent");
    static inline const QString kChildKey = QStringLiteral("ColorPage-children");

    explicit ColorPageState(ColorPageEnum pageMode, QVariantMap arguments, ThreadContext& context);
    ~ColorPageState() override;

    QString typeName() const override { return QStringLiteral("ColorPageState"); }
    ColorPageEnum pageMode() const { return m_pageMode; }
    bool isParent() const { return m_pageMode == ColorPageEnum::ParentColoPage; }
    QString pageKey() const { return isParent() ? kParentKey : kChildKey; }
    ColorPageHelper& helper() { return m_helper; }
    const ColorPageHelper& helper() const { return m_helper; }

    void onPageStart() override;
    void onPageShow() override;
    void onPageClose() override;

    // The state's part of every build: the cell counts, the child's
    // argument take-over, the view choice and the shown product's colour mode.
    void buildPage();
    View view() const { return m_view; }

    // The shown one-product models (none for the other views).
    const std::shared_ptr<KeltoColorModel>& shownKeltoModel() const { return m_keltoModel; }
    const std::shared_ptr<WirelessColorModel>& shownWirelessModel() const {
        return m_wirelessModel;
    }
    // The product whose colour mode the view's switch shows; none without one.
    BaseProductModel* switchProduct() const { return m_switchProduct; }
    bool isColorCardMode() const;
    bool showsHsvPanel() const;
    // The saved-colour list and its buttons have their place.
    bool showsSavedColors() const;
    // The hue panel beside the sliders rather than above them.
    bool isHsvSideBySide() const { return m_helper.isShowKelto && m_helper.isShowWireless; }

    // The one-product wired view.
    bool isTwoLampProduct() const;
    bool showsCellSelectAll() const;
    bool isCellSelectAllOn() const;
    void tapCellSelectAll();
    void tapCell(int globalIndex);
    // Tile 1 the upper half, tile 0 the lower; selected when its end cell is.
    bool isHalfSelected(int tile) const;
    void tapHalf(int tile);

    // The list views.
    bool isListSelectAllOn() const;
    QString listSelectAllKey() const;
    void tapListSelectAll();
    void tapWiredCard(const std::shared_ptr<KeltoColorModel>& model);
    void tapWirelessCard(const std::shared_ptr<WirelessColorModel>& model);

    void switchColorMode(bool isSingleColor);

    // The card select view of colour-card mode (its card part is made by
    // the first build that shows it): a card picked, the add tile, and edit
    // and delete of the product's user card.
    ColorCardComponent* colorCardComponent() const { return m_helper.colorCardComponent(); }
    bool showsColorCardEditAndDelete() const;
    void tapColorCard(const ColorCardModel& card);
    void tapAddColorCard();
    void tapEditColorCard();
    void tapDeleteColorCard();

    // Taps act while the light of what the page sends to is on.
    bool isLightOnForTaps() const;

    bool hasWirelessRefreshTimer() const { return m_refreshTimer.has_value(); }
    void wirelessRefresh();

    // The page's navigator, for the child pages; the power-off toast.
    void setChildPageOpener(ChildPageOpener opener) { m_opener = std::move(opener); }
    void setPowerOffTip(std::function<void()> tip) { m_powerOffTip = std::move(tip); }

private:
    View chooseParentView();
    void takeOverArguments();
    void updatePopResult();
    void replayAutoSave();
    void showPowerOffTip();
    // Nothing for an empty text.
    void warn(const QString& text);

    ColorPageEnum m_pageMode;
    QVariantMap m_arguments;
    ColorPageHelper m_helper;
    View m_view = View::background;
    std::shared_ptr<KeltoColorModel> m_keltoModel;
    std::shared_ptr<WirelessColorModel> m_wirelessModel;
    BaseProductModel* m_switchProduct = nullptr;
    bool m_argumentsPending = false;
    // A show's replay skips products in card mode: the build after it gives
    // the shown product its card again.
    bool m_cardReplayPending = false;
    std::optional<TimerId> m_refreshTimer;
    // A tab left before a show's delayed steps ran: they would send this
    // page's colours over the next tab's and start the refresh again.
    bool m_isShown = false;
    ChildPageOpener m_opener;
    std::function<void()> m_powerOffTip;
    // Owns the periodic refresh, which ends with the page.
    Lifetime m_lifetime;
};

}  // namespace kelto
