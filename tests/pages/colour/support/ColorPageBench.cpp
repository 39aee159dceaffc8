/*
 * Builds the products that colour page tests run on and reads back what the page sent. Wired bars
 * and wireless managers are added to the registry, then one is selected or the whole registry is
 * linked before a page helper is created. Colour messages end up in the recording sender, from
 * which messages() picks those of one send type. The AutoSave file is written by the constructor,
 * so it exists before a test creates any page.
 */
#include "ColorPageBench.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "support/WiredProducts.h"

namespace kelto::test {

namespace {

// Left open after the last comma: the constructor appends the two remaining lists and closes the
// record. The red values 10 to 60 must match the kSaved constants that tests compare with.
const char* const kAutoSaveStart =
    R"({"colors":[{"id":0,"name":"AutoSave","rightBottomLightList":[{"r":10,"g":0,"b":0}],)"
    R"("rightLightList":[{"r":20,"g":0,"b":0}],"topLightList":[{"r":30,"g":0,"b":0}],)"
    R"("leftLightList":[{"r":40,"g":0,"b":0}],"leftBottomLightList":[{"r":50,"g":0,"b":0}],)"
    R"("exeCenterBottomLightList":[{"r":60,"g":0,"b":0}],)";

}  // namespace

// The sender is installed into env's context, so env must stay declared before it. With nullptr
// for products the second argument is not used.
ColorPageBench::ColorPageBench(const char* autoSaveProducts, const char* autoSaveSubdevices)
    : sender(RecordingDeviceThreadSender::install(env.context())) {
    if (autoSaveProducts != nullptr) {
        env.writeUserFile(QStringLiteral("autoSaveColorConfig.json"),
                          QByteArray(kAutoSaveStart) +
                              "\"colorOneProductModelList\":" + autoSaveProducts +
                              ",\"subdeviceConfigFileModelList\":" + autoSaveSubdevices + "}]}");
    }
}

// Updates the registry with a full new list, the old products first, so they keep their places.
void ColorPageBench::registerProduct(const std::shared_ptr<ProductModel>& product) {
    RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    ProductModelList products = registry.allProductModelList();
    products.push_back(product);
    registry.updateAllProductModelList(products);
}

std::shared_ptr<LedProductModel> ColorPageBench::addWired(const AreaCounts& leds, int typeId) {
    return addWiredProduct(runTimeProductVariable(env.context()),
                           {.leds = leds,
                            .typeId = typeId,
                            .name = QStringLiteral("Bar"),
                            .portPrefix = QStringLiteral("ttyW")});
}

std::shared_ptr<ProductWirelessManagerModel> ColorPageBench::addManager(
    const std::vector<SubDeviceSpec>& subDevices) {
    auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    manager->pid = 10;
    manager->productName = QStringLiteral("Hub");
    // The number is the registry's size before this manager joins it, so an only manager gets
    // ttyM0 and the next ttyM1.
    manager->portName = QStringLiteral("ttyM%1").arg(
        runTimeProductVariable(ThreadContext::current()).allProductModelList().size());
    int index = 1;
    for (const SubDeviceSpec& spec : subDevices) {
        // The type must be one for which the factory makes a sub-device; otherwise the cast gives
        // null and the next line fails.
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(spec.typeId));
        device->pid = spec.typeId;
        device->productName = QStringLiteral("Lamp");
        device->deviceIndex = index++;
        // The counter belongs to the bench, not to the manager: after a manager with two devices,
        // the next one's start at 3.
        device->mac = {7, 7, 7, 7, 0, m_nextMac++};
        device->allLightNum = spec.leds;
        device->areaIndex = spec.areaIndex;
        device->wirelessManager = manager;
        manager->wirelessDeviceList.push_back(device);
    }
    // Registered last, so the registry receives the manager with its device list complete.
    registerProduct(manager);
    return manager;
}

void ColorPageBench::select(const std::shared_ptr<ProductModel>& product) {
    runTimeSelectionState(env.context()).currentProductIdentityID = product->getIdentityID();
}

void ColorPageBench::enterLinkage() {
    RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    registry.enterLinkage(registry.sharedAllProductModelList());
}

ColorModeController* ColorPageBench::colorModeController() {
    return registeredModeController<ColorModeController>(env.context());
}

void ColorPageBench::setLightOpen(const QString& identity, bool isOpen) {
    runTimeSelectionState(env.context()).lightOpenMap.insert(identity, isOpen);
}

// Returns copies in the order of sending, so back() is the latest message.
std::vector<DeviceLightModel> ColorPageBench::messages(DeviceLightModelSendType type) const {
    std::vector<DeviceLightModel> found;
    for (const DeviceLightModel& model : sender.lightModels) {
        if (model.deviceLightModelSendType == type) {
            found.push_back(model);
        }
    }
    return found;
}

}  // namespace kelto::test
