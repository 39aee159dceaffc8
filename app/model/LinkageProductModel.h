#pragma once

#include "model/ModeAttribute.h"
#include "model/ProductIdentity.h"
#include "model/ProductModel.h"

#include <memory>

namespace kelto {

// The pseudo product of the linked group, made only on the main thread. Its
// members are the registry's own list, shared, so the group always holds every
// connected product and never a removed one.
class LinkageProductModel : public BaseProductModel {
public:
    explicit LinkageProductModel(std::shared_ptr<ProductModelList> members)
        : productModelList(members ? std::move(members) : std::make_shared<ProductModelList>()) {}
    LinkageProductModel(const LinkageProductModel&) = delete;

    QString getIdentityID() const override { return QString(kLinkageIdentityId); }

    bool isLightOpen = true;
    ModeAttribute modeAttribute;
    std::shared_ptr<ProductModelList> productModelList;  // never null

    static constexpr int topLightNum = 12;
    static constexpr int leftBottomLightNum = 6;
    static constexpr int rightBottomLightNum = 6;
    static constexpr int leftLightNum = 6;
    static constexpr int rightLightNum = 6;
    static constexpr int exeCenterBottomLightNum = 1;
    static constexpr int allLightNum = topLightNum + leftBottomLightNum + rightBottomLightNum +
                                       leftLightNum + rightLightNum + exeCenterBottomLightNum;
};

}  // namespace kelto
