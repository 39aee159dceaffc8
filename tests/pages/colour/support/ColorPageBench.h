#pragma once

#include "model/AreaColorModel.h"
#include "model/DeviceLightModel.h"
#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "support/RecordingDeviceThreadSender.h"
#include "support/TestContext.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace kelto {
class ColorModeController;
}  // namespace kelto

namespace kelto::test {

// A sub-device of a test manager; area 255 is not placed.
struct SubDeviceSpec {
    int typeId = 16;
    int leds = 3;
    int areaIndex = 0;
};

// Colour pages on virtual time: products registered as the device worker
// lists them, a recording device sender and an AutoSave record whose strip
// colours are known.
class ColorPageBench {
public:
    static constexpr AreaCounts kBarLeds{
        .top = 12, .leftBottom = 6, .rightBottom = 6, .left = 6, .right = 6};
    // AutoSave's own six lists: one colour each, in strip order.
    static constexpr ColorRgbModel kSavedRightBottom{10, 0, 0};
    static constexpr ColorRgbModel kSavedRight{20, 0, 0};
    static constexpr ColorRgbModel kSavedTop{30, 0, 0};
    static constexpr ColorRgbModel kSavedLeft{40, 0, 0};
    static constexpr ColorRgbModel kSavedLeftBottom{50, 0, 0};
    static constexpr ColorRgbModel kSavedCentre{60, 0, 0};

    // The AutoSave record's per-product and sub-device lists (JSON arrays)
    // beside its own six lists; nullptr for products writes no AutoSave file.
    explicit ColorPageBench(const char* autoSaveProducts = "[]",
                            const char* autoSaveSubdevices = "[]");

    // A wired "Bar" on port ttyW<its place in the list>.
    std::shared_ptr<LedProductModel> addWired(const AreaCounts& leds = kBarLeds, int typeId = 0);
    // Sub-devices get device indexes 1, 2, ... and MACs unique in the run.
    std::shared_ptr<ProductWirelessManagerModel> addManager(
        const std::vector<SubDeviceSpec>& subDevices);
    void select(const std::shared_ptr<ProductModel>& product);
    void enterLinkage();
    void setLightOpen(const QString& identity, bool isOpen);
    // The registry's, as a page takes it (the registry is made on first use).
    ColorModeController* colorModeController();

    // The recorded colour messages of a send type.
    std::vector<DeviceLightModel> messages(DeviceLightModelSendType type) const;
    void clearMessages() { sender.lightModels.clear(); }

    TestContext env;
    RecordingDeviceThreadSender& sender;

private:
    void registerProduct(const std::shared_ptr<ProductModel>& product);
    int m_nextMac = 1;
};

}  // namespace kelto::test
