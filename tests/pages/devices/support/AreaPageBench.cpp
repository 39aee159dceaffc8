/*
 * Builds the registry state and surroundings that tests of the area page start from, then lets
 * them move time and read back what happened. Products are appended to the current list and the
 * whole list is handed back to the registry, so their order is the order of the calls. A product
 * has to be added before it is selected or taken into linkage. Dialogs and sent commands are read
 * from the dialog manager and the recording sender.
 */
#include "AreaPageBench.h"

#include "core/AppConfig.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/i18n/AppLocalizations.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"

#include <QCoreApplication>

namespace kelto::test {

// The sender is installed into env's context, which works because env is declared before it.
AreaPageBench::AreaPageBench() : sender(RecordingDeviceThreadSender::install(env.context())) {
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    layoutScaling(ThreadContext::current()).computeWindowSize();
    AppPaths paths = appConfig().paths();
    paths.installDirectory = AppConfig::executableDirectory();  // the real pictures
    appConfig().setPaths(paths);
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    window.resize(1363, 767);
}

std::shared_ptr<ProductWirelessManagerModel> AreaPageBench::addManager(
    const std::vector<SubDeviceSpec>& devices) {
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    ProductModelList products = registry.allProductModelList();
    auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    manager->pid = 10;
    manager->productName = QStringLiteral("Manager");
    // The list's size before the append keeps ports apart: a first manager gets ttyW0, and a
    // product added next gets ttyP1.
    manager->portName = QStringLiteral("ttyW%1").arg(products.size());
    for (const SubDeviceSpec& spec : devices) {
        // The cast is used unchecked, so a spec's typeId must be one whose model is a
        // SubDeviceModel.
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(spec.typeId));
        device->pid = spec.typeId;
        device->deviceIndex = spec.deviceIndex;
        device->areaIndex = spec.areaIndex;
        device->mac.assign(spec.mac.begin(), spec.mac.end());
        (spec.bound ? manager->wirelessDeviceList : manager->findWirelessDeviceList)
            .push_back(device);
    }
    // Runs once both lists are filled, and before the registry sees the manager.
    manager->linkSubDevices();
    products.push_back(manager);
    registry.updateAllProductModelList(products);
    return manager;
}

std::shared_ptr<ProductModel> AreaPageBench::addProduct(int typeId) {
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    ProductModelList products = registry.allProductModelList();
    auto product = createProductModel(typeId);
    product->pid = typeId;
    product->productName = QStringLiteral("Product");
    product->portName = QStringLiteral("ttyP%1").arg(products.size());
    products.push_back(product);
    registry.updateAllProductModelList(products);
    return product;
}

void AreaPageBench::select(const std::shared_ptr<ProductModel>& product) {
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        product->getIdentityID();
}

void AreaPageBench::enterLinkage() {
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    // Takes the products registered at this moment, so add them all first.
    registry.enterLinkage(registry.sharedAllProductModelList());
}

std::size_t AreaPageBench::openDialogs() const {
    std::size_t open = 0;
    for (const DialogManager::DialogKey key :
         dialogManager(ThreadContext::current()).openDialogs()) {
        // A key without a route is not counted: two open keys with one route give 1.
        open += dialogManager(ThreadContext::current()).routeOf(key) != nullptr ? 1 : 0;
    }
    return open;
}

void AreaPageBench::advance(int ms) {
    env.scheduler().advance(ms);
    // Virtual timers fire first, then the Qt events they posted are handled before the test looks.
    QCoreApplication::processEvents();
}

std::vector<ExtraSendCommand> AreaPageBench::commandsOf(ExtraSendCommandEnum kind) const {
    // Copies in sending order. The sender's list is left as it is, so a later call returns the
    // earlier commands again.
    std::vector<ExtraSendCommand> found;
    for (const ExtraSendCommand& command : sender.commands) {
        if (command.extraSendCommandEnum == kind) {
            found.push_back(command);
        }
    }
    return found;
}

}  // namespace kelto::test
