/*
 * Fills the current thread's registry with products and moves the selection between them, so page
 * code that reads the runtime state sees a chosen set-up. Products and managers both go through
 * registerProduct, which names their port and publishes the longer list; select then stores the
 * product's identity. everyChosenPicture combines these steps to walk through the picture chooser.
 */
#include "ScreenPageBench.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "model/ProductIdentity.h"
#include "model/SubDeviceModel.h"

namespace kelto::test {

namespace {

void registerProduct(const std::shared_ptr<ProductModel>& product) {
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    ProductModelList products = registry.allProductModelList();
    // The size is taken before the push, so the first product gets ttyM0 and the second ttyM1;
    // ports stay distinct as long as the list only grows.
    product->portName = QStringLiteral("ttyM%1").arg(products.size());
    products.push_back(product);
    registry.updateAllProductModelList(products);
}

}  // namespace

ScreenPageBench::ScreenPageBench() : sender(RecordingDeviceThreadSender::install(env.context())) {}

std::shared_ptr<ProductModel> ScreenPageBench::addProduct(int typeId) {
    auto product = createProductModel(typeId);
    product->pid = typeId;
    product->productName = QStringLiteral("Type %1").arg(typeId);
    registerProduct(product);
    return product;
}

std::shared_ptr<ProductWirelessManagerModel> ScreenPageBench::addManager(
    const std::vector<int>& subTypes) {
    auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    manager->pid = 10;
    manager->productName = QStringLiteral("Manager");
    int index = 0;
    for (const int type : subTypes) {
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(type));
        device->pid = type;
        // The index is the position in subTypes, not the type: {4, 8} gives type 4 index 0 and
        // type 8 index 1.
        device->deviceIndex = index++;
        manager->wirelessDeviceList.push_back(device);
    }
    // Called once the list is complete, so it covers each sub-device, and before the manager is
    // published in the registry.
    manager->linkSubDevices();
    registerProduct(manager);
    return manager;
}

void ScreenPageBench::select(const std::shared_ptr<ProductModel>& product) {
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        product->getIdentityID();
}

void ScreenPageBench::selectNone() {
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        QString(kNoProductIdentityId);
}

void ScreenPageBench::enterLinkage() {
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    registry.enterLinkage(registry.sharedAllProductModelList());
}

void ScreenPageBench::leaveLinkage() {
    runTimeSelectionState(ThreadContext::current()).isLinkage = false;
}

ModeAttribute& ScreenPageBench::groupAttribute() {
    return runTimeProductVariable(ThreadContext::current()).linkageProductModel()->modeAttribute;
}

std::vector<ProductImageSource> ScreenPageBench::everyChosenPicture(ProductPicturePage page) {
    std::vector<ProductImageSource> named;
    const auto collect = [this, &named, page](bool mixed) {
        const ProductPictureChoice choice = chooseProductPictures(page, mixed, env.context());
        std::vector<ProductPicturePair> pairs = choice.overlays;
        // The base picture goes in front of its overlays, so one loop handles both.
        pairs.insert(pairs.begin(), choice.base);
        for (const ProductPicturePair& pair : pairs) {
            named.push_back(pair.normal);
            if (!pair.dark.path.isEmpty()) {
                named.push_back(pair.dark);
            }
        }
    };
    // The mixed choice is asked for once, before this method adds products. The loops then select
    // each new product before collecting, because the chooser is given no product and depends on
    // the selection. Nothing removes duplicates, so a picture shared by several types can appear
    // more than once.
    collect(true);
    for (int type : {0, 9, 12, 18, 20, 21, 23, 24, 29, 31}) {
        select(addProduct(type));
        collect(false);
    }
    // One manager per sub-device type, so each choice rests on a single kind of device.
    for (int sub : {4, 8, 14, 32, 33, 34}) {
        select(addManager({sub}));
        collect(false);
    }
    return named;
}

}  // namespace kelto::test
