#pragma once

#include "core/BaseController.h"
#include "model/ModeAttribute.h"
#include "model/ProductModel.h"
#include "support/RecordingDeviceThreadSender.h"
#include "support/TestContext.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kelto::test {

// Two products on virtual time with a recording device sender: "small" has
// fewer LEDs than a capture list's spans in every area and no centre spot,
// "large" more in every area and a centre spot. small is the current product.
class TwoProductBench {
public:
    TwoProductBench();

    ModeAttribute& attributeOf(const std::shared_ptr<ProductModel>& product) {
        return product->modeAttribute;
    }
    void selectCurrent(const std::shared_ptr<ProductModel>& product);
    void enterLinkage();

    TestContext env;
    RecordingDeviceThreadSender& sender;
    std::shared_ptr<ProductModel> small;
    std::shared_ptr<ProductModel> large;
};

// Keeps every result a controller hands to its mode listeners.
class RecordingModeListener final : public ModeControllerListener {
public:
    void callBackColorRgbList(const QString& sourceName, const MessageValue& data) override {
        calls.emplace_back(sourceName, data);
    }
    std::vector<std::pair<QString, MessageValue>> calls;
};

}  // namespace kelto::test
