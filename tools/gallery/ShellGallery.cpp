// The shell's widgets, each in the size and setting it is seen in.
#include "Gallery.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "shell/settings/VersionUpdatePage.h"
#include "shell/update/UpdateDialogs.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BackgroundPictureView.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/BasePage.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/LightPageState.h"
#include "ui/base/LightStateOverlay.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/DownloadProgressView.h"
#include "ui/widgets/KeyComboStrip.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kelto::gallery {
namespace {

// A stand-in for a page: the dark panel with a heading and a few cards, so
// that overlays and dialogs are seen over something.
class Backdrop : public QWidget {
public:
    // The size is set here, so callers can read rect() straight away to place things over the
    // backdrop.
    explicit Backdrop(QWidget* parent = nullptr) : QWidget(parent) { resize(windowSize()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), style::color(style::kPanel));
        painter.setPen(style::color(style::kWhite));
        painter.setFont(appFont(textSizes(ThreadContext::current()).size27(), QFont::Bold));
        painter.drawText(QPointF(scaleWidth(120), scaleHeight(120)), QStringLiteral("Sync"));
        // Cards are 390 wide at a step of 430, in layout units before scaling. Their left edges
        // are 120, 550, 980 and 1410, with gaps of 40, and the last ends at 1800.
        for (int i = 0; i < 4; ++i) {
            QPainterPath card;
            card.addRoundedRect(QRectF(scaleWidth(120 + i * 430), scaleHeight(220), scaleWidth(390),
                                       scaleHeight(300)),
                                12, 12);
            // The first card alone takes the accent colour, so overlays are seen over a bright
            // area as well as over dull ones.
            painter.fillPath(card, style::color(i == 0 ? style::kAccent : style::kInactive));
        }
        painter.setFont(appFont(textSizes(ThreadContext::current()).size23()));
        painter.setPen(style::color(style::kSecondaryText));
        painter.drawText(QPointF(scaleWidth(120), scaleHeight(620)),
                         QStringLiteral("Brightness, speed and the screen area follow here."));
    }
};

class SampleLightState : public LightPageState {
public:
    using LightPageState::LightPageState;
};

// A light page as the mode pages make theirs.
class SampleLightPage : public StatefulPage<SampleLightState> {
public:
    // The state is created first and handed to the base, which owns it through the unique pointer.
    // The backdrop goes into content() and not onto the page itself. No layout is needed, as both
    // take windowSize().
    SampleLightPage() : StatefulPage(std::make_unique<SampleLightState>(ThreadContext::current())) {
        resize(windowSize());
        auto* backdrop = new Backdrop(content());
        backdrop->setObjectName(QStringLiteral("sampleContent"));
    }
};

// The current product, lit or not, for the light pages.
void selectProduct(bool lightOpen) {
    // Each call builds a new model, but with the same type, pid and port. On a later call the
    // registry may therefore still hold the model of an earlier one, and this new object serves to
    // supply the identity.
    auto product = createProductModel(22);
    product->pid = 22;
    product->portName = QStringLiteral("gallery");
    // The list must be updated before the lookup below, which is dereferenced unchecked. The lit
    // flag is set on the object found there: set on the new model, it would be lost whenever the
    // registry kept its older one.
    runTimeProductVariable(ThreadContext::current()).updateAllProductModelList({product});
    // The registry keeps the object it already had for the identity.
    runTimeProductVariable(ThreadContext::current())
        .findProductByIdentityID(product->getIdentityID())
        ->isLightOpen = lightOpen;
    // Selection state is shared between entries, so linkage left on by another entry is cleared
    // before this product becomes the current one.
    runTimeSelectionState(ThreadContext::current()).isLinkage = false;
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        product->getIdentityID();
}

// The overlay is a child of the page without a layout, so its geometry is copied by hand. That
// works because the backdrop already has its size when constructed. A later resize of the page
// would not carry the overlay along.
QWidget* pageWithOverlay(LightOverlay overlay) {
    auto* page = new Backdrop;
    auto* layer = new LightStateOverlay(galleryUi(), page);
    layer->setGeometry(page->rect());
    layer->setOverlay(overlay);
    return page;
}

// The dialog as it is shown: on its barrier over a page.
QWidget* onPage(QWidget* dialog) {
    // The page is returned and not the dialog, so the picture includes what lies around and behind
    // the card.
    auto* page = new Backdrop;
    new DialogRoute(page, dialog);
    return page;
}

// New buttons are made on each call, because a widget can sit in one parent only. Cancel comes
// first, and the empty last arguments leave both without an action.
std::vector<QWidget*> cancelAndConfirm() {
    return {dialogButton(galleryUi(), appText(QStringLiteral("cancel")), style::kDismissButton, {}),
            dialogButton(galleryUi(), appText(QStringLiteral("sure")), style::kAccent, {})};
}

QWidget* toastOnPage(const ToastOptions& options) {
    auto* page = new Backdrop;
    // The slide-in is completed at once, so the toast is seen in its final place and not part way
    // through its motion.
    showToast(galleryUi(), options, page)->completeSlideIn();
    return page;
}

// A row of small widgets on the panel colour, with room around them.
QWidget* panelRow(const std::vector<QWidget*>& widgets) {
    auto* panel = new QWidget;
    // Needed for the palette's window colour to be painted behind the row.
    panel->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, style::color(style::kPanel));
    panel->setPalette(palette);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(40, 30, 40, 30);
    row->setSpacing(40);
    for (QWidget* widget : widgets) {
        // With the vertical alignment each widget keeps its own height and is centred, instead of
        // being stretched to the tallest one in the row.
        row->addWidget(widget, 0, Qt::AlignVCenter);
    }
    // Called after the loop, so that the panel's size takes in all the widgets, the spacing and
    // the margins.
    panel->adjustSize();
    return panel;
}

QWidget* keyRow(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(appFont(textSizes(ThreadContext::current()).size21(), QFont::Bold));
    // The transparent background lets the strip's own colour show behind the text, selected or
    // not.
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

QWidget* levelRing(double level) {
    auto* ring = new LevelRing(level);
    // Both sides come from the width scale, so the ring stays round even when width and height
    // scale differently.
    const int side = qRound(scaleWidth(60));
    ring->setFixedSize(side, side);
    return ring;
}

}  // namespace

void addShellEntries(Gallery& gallery) {
    gallery.add(QStringLiteral("page-power-off"), [] {
        // The product is selected before the page is created, so the page finds the light state in
        // place from the start. The entries with a lit product follow the same order.
        selectProduct(false);
        return BasePage::create<SampleLightPage>();
    });
    gallery.add(QStringLiteral("page-lit"), [] {
        selectProduct(true);
        return BasePage::create<SampleLightPage>();
    });
    // This overlay is put straight on a backdrop, so the entry needs no product or light page.
    gallery.add(QStringLiteral("page-dynamic-lighting"),
                [] { return pageWithOverlay(LightOverlay::dynamicLighting); });
    gallery.add(QStringLiteral("page-back-button"), [] {
        selectProduct(true);
        auto* page = BasePage::create<SampleLightPage>();
        // The button is switched on through the page's state after creation. With a lit product,
        // the view differs from page-lit by this call alone.
        page->state().showBackButton(true);
        return page;
    });
    gallery.add(QStringLiteral("background-picture"), [] {
        auto* view =
            new BackgroundPictureView(ThreadContext::current(), QStringLiteral("MainPage"));
        // The view has no layout or parent to size it, so it gets the window's size here.
        view->resize(windowSize());
        return view;
    });
    gallery.add(QStringLiteral("dialog-text"), [] {
        return onPage(createTextDialogCard(
            galleryUi(), QStringLiteral("Update ready"),
            QStringLiteral("Restart Kelto now to finish the update?"), cancelAndConfirm()));
    });
    gallery.add(QStringLiteral("dialog-long-text"), [] {
        return onPage(createTextDialogCard(
            galleryUi(), QStringLiteral("Permissions"),
            QStringLiteral("Kelto is installed in a protected folder. To save your scenes and "
                           "settings it needs to restart with the rights to write there."),
            cancelAndConfirm()));
    });
    gallery.add(QStringLiteral("dialog-title-only"), [] {
        return onPage(createDialogCard(galleryUi(), QStringLiteral("Delete this scene?"),
                                       cancelAndConfirm()));
    });
    gallery.add(QStringLiteral("dialog-scroll-row"), [] {
        std::vector<QWidget*> items;
        for (const char* name : {"Rainbow", "Ocean", "Sunset", "Forest", "Aurora", "Candle"}) {
            items.push_back(
                dialogButton(galleryUi(), QString::fromLatin1(name), style::kInactive, {}));
        }
        // The defaults supply what is not set below, including the width that the row is measured
        // from.
        AlertDialogOptions options = AlertDialogOptions::defaults();
        options.title = QStringLiteral("Choose a template");
        options.height = scaleHeight(300);
        options.topGap = scaleHeight(55);
        options.bottomGap = scaleHeight(35);
        auto* row = new ScrollRow(items, scaleWidth(20));
        // The row is 60 layout units narrower than the dialog. The width is read here because
        // options is moved into the dialog at the end.
        row->setFixedSize(qRound(options.width - scaleWidth(60)), qRound(scaleHeight(80)));
        options.content = row;
        options.buttons = {dialogButton(galleryUi(), appText(QStringLiteral("cancel")),
                                        style::kDismissButton, {})};
        return onPage(new BaseAlertDialog(galleryUi(), std::move(options)));
    });
    gallery.add(QStringLiteral("dialog-loading"), [] { return onPage(new LoadingDialog); });
    gallery.add(QStringLiteral("update-offer-must"), [] {
        // The texts are passed as bare names, not through appText as for the other dialogs. The
        // true is what sets this offer apart as a must; update-installer passes false. The last
        // two members stay empty.
        UpdatePrompt prompt{QStringLiteral("updateVersion"),
                            QStringLiteral("checkVersion"),
                            QStringLiteral("noUpdate"),
                            QStringLiteral("downloadInstaller"),
                            true,
                            {},
                            {}};
        return onPage(createUpdateDialog(galleryUi(), prompt));
    });
    gallery.add(QStringLiteral("update-installer"), [] {
        UpdatePrompt prompt{QStringLiteral("installer"),
                            QStringLiteral("installerComplete"),
                            QStringLiteral("noInstall"),
                            QStringLiteral("install"),
                            false,
                            {},
                            {}};
        return onPage(createUpdateDialog(galleryUi(), prompt));
    });
    // The dialog gets its progress from a function. A constant 0.45 holds it at 45 percent, so the
    // picture does not change with time.
    gallery.add(QStringLiteral("update-download"),
                [] { return onPage(createDownloadDialog(galleryUi(), [] { return 0.45; })); });
    gallery.add(QStringLiteral("update-already"),
                [] { return onPage(createAlreadyUpdateDialog(galleryUi())); });
    gallery.add(QStringLiteral("version-page"), [] {
        auto* page = BasePage::create<VersionUpdatePage>();
        // The page stands here without the settings screen around it, so it gets a ground of its
        // own. The colour equals the one in groundOf in SettingsGallery.cpp, and the two should be
        // changed together.
        page->setAutoFillBackground(true);
        QPalette ground = page->palette();
        ground.setColor(QPalette::Window, QColor(0x0f, 0x15, 0x20));
        page->setPalette(ground);
        page->resize(windowSize());
        return page;
    });
    // The three toast entries share the same path and differ in the function that makes the
    // options, and in the text.
    gallery.add(QStringLiteral("toast-info"), [] {
        return toastOnPage(initToastOptions(QStringLiteral("The scene was saved.")));
    });
    gallery.add(QStringLiteral("toast-error"), [] {
        return toastOnPage(initErrorToastOptions(QStringLiteral("The product did not answer.")));
    });
    gallery.add(QStringLiteral("toast-warning"), [] {
        return toastOnPage(initWarningToastOptions(QStringLiteral("The file was not saved.")));
    });
    gallery.add(QStringLiteral("buttons"), [] {
        // The two strips show the plain and the selected look side by side. Designated
        // initialisers must keep the order in which the members are declared, so a new one has to
        // go in its proper place.
        return panelRow(
            {dialogButton(galleryUi(), appText(QStringLiteral("cancel")), style::kDismissButton,
                          {}),
             dialogButton(galleryUi(), appText(QStringLiteral("sure")), style::kAccent, {}),
             new KeyComboStrip(keyRow(QStringLiteral("Ctrl  +  Q")), {}, {}),
             new KeyComboStrip(keyRow(QStringLiteral("Mouse left")),
                               {.text = {},
                                .value = 0.0,
                                .isSelected = true,
                                .layout = MyListButtonEnum::oneNewViewCenter},
                               {})});
    });
    gallery.add(QStringLiteral("indicators"), [] {
        // Fixed values show set stages: downloads at half and at the full 1.0, and level rings
        // when empty, at a quarter and at 0.7. The full download is the end case, worth keeping
        // next to the half one.
        return panelRow({new DownloadProgressView(galleryUi(), [] { return 0.5; }),
                         new DownloadProgressView(galleryUi(), [] { return 1.0; }), levelRing(0),
                         levelRing(0.25), levelRing(0.7), new LoadingDialog});
    });
}

}  // namespace kelto::gallery
