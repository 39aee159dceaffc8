#pragma once

#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "support/RecordingDeviceThreadSender.h"
#include "support/TestContext.h"

#include <memory>
#include <vector>

namespace kelto::test {

// Products of given catalogue types in the main thread's registry, on
// virtual time, with a recording device sender.
class ScreenPageBench {
public:
    ScreenPageBench();

    // A wired product of typeId, registered after those before it.
    std::shared_ptr<ProductModel> addProduct(int typeId);
    // A wireless manager (type 10) holding bound sub-devices of these types.
    std::shared_ptr<ProductWirelessManagerModel> addManager(const std::vector<int>& subTypes);

    void select(const std::shared_ptr<ProductModel>& product);
    void selectNone();
    // Makes the linked group of every registered product (linkage on).
    void enterLinkage();
    void leaveLinkage();
    ModeAttribute& groupAttribute();

    // Every picture the page's chooser can name: the mixed picture, then one
    // selection for each row of its tables (dark pictures where it has them).
    // The products it adds stay registered.
    std::vector<ProductImageSource> everyChosenPicture(ProductPicturePage page);

    TestContext env;
    RecordingDeviceThreadSender& sender;
};

}  // namespace kelto::test
