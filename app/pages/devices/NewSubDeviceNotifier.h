#pragma once

#include "model/ProductModel.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"
#include "ui/base/UiContext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kelto {

// What a product-list report tells the user about the last scan.
enum class SubDeviceNotice {
    none,
    findSubDevices,    // new sub-devices wait unplaced: offer the area page
    unFindSubDevices,  // the scan found nothing new
};

// The decision for one report: the managers that have just answered a scan
// (isNeedFindNotify) with the found sub-devices still unplaced, whether the
// home page (not the settings) is showing and the stored mode index.
SubDeviceNotice decideSubDeviceNotice(const ProductModelList& list, bool isHomePageShowing,
                                      int modeIndex);

class BaseAlertDialog;

// The notices' cards: "Discovering new light" with Cancel and Go to Setting
// (which runs goToSetting and closes the dialogs), "Not discovering new
// light" with Cancel.
BaseAlertDialog* createFindSubDevicesCard(const UiContext& ui, std::function<void()> goToSetting);
BaseAlertDialog* createUnFindSubDevicesCard(const UiContext& ui);

// The main page's side of the notices: the main page gives it these.
struct NewSubDeviceNotifierHost {
    std::function<bool()> isHomePageShowing;
    // Links every connected product (or chooses one) and opens the home page.
    std::function<void(bool isAutoGame, bool isLinkage, const QString& identity)> goToAutoPage;
    // Opens the home page, forced, not as an automatic game switch.
    std::function<void()> openHomePage;
};

// Tells the user what came of a wireless manager's scan, after every
// product-list report: "Discovering new light" with the way to the area
// page, or "Not discovering new light". A notice may follow one scan twice
// (the flag spans one or two reports); the second replaces the first.
class NewSubDeviceNotifier {
public:
    explicit NewSubDeviceNotifier(NewSubDeviceNotifierHost host, ThreadContext& context);

    // The main page's widget, set at every build; nothing shows before.
    void setBuildContext(QWidget* context) { m_buildContext = context; }
    QWidget* buildContext() const { return m_buildContext; }

    void onProductList(const ProductModelList& list);
    void showFindSubDevicesDialog(QWidget* context, std::function<void()> goToSetting);
    void showUnFindSubDevicesDialog(QWidget* context);
    // Opens the special tab on the first wireless manager's page: the
    // manager alone when it is the current single product, else every
    // connected product linked.
    void goToSubDeviceSetting();

private:
    ThreadContext& m_context;
    NewSubDeviceNotifierHost m_host;
    QPointer<QWidget> m_buildContext;
    Lifetime m_lifetime;  // a notice's button outliving the notifier does nothing
};

}  // namespace kelto
