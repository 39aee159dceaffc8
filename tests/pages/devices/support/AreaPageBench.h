#pragma once

#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"
#include "support/RecordingDeviceThreadSender.h"
#include "support/TestContext.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace kelto::test {

// One sub-device of a bench manager.
struct SubDeviceSpec {
    int typeId = 14;
    int deviceIndex = 0;
    int areaIndex = 255;
    std::array<int, 6> mac{};
    bool bound = true;  // false: found by the last scan
};

// Wireless managers in the main thread's registry, on virtual time, with a
// recording device sender, the English texts, the installed pictures and a
// window for the page's dialogs.
class AreaPageBench {
public:
    AreaPageBench();

    // A manager (type 10) on its own port, registered after those before it.
    std::shared_ptr<ProductWirelessManagerModel> addManager(
        const std::vector<SubDeviceSpec>& devices);
    // A product of any type on its own port, registered after those before it.
    std::shared_ptr<ProductModel> addProduct(int typeId);
    void select(const std::shared_ptr<ProductModel>& product);
    void enterLinkage();

    // The dialogs the manager has on screen now.
    std::size_t openDialogs() const;
    void advance(int ms);
    // The change-area commands sent so far, each with its target.
    std::vector<ExtraSendCommand> commandsOf(ExtraSendCommandEnum kind) const;

    TestContext env;
    RecordingDeviceThreadSender& sender;
    QWidget window;  // the dialogs' host
};

}  // namespace kelto::test
