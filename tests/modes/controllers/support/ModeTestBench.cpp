/*
 * Installs the recording sender in env's context, adds both products to the current thread's
 * registry and makes small the current one. Selection and linkage later change that same thread's
 * state, so env must be in place for every call here.
 */
#include "ModeTestBench.h"

#include "core/RunTimeProductVariable.h"
#include "support/WiredProducts.h"

namespace kelto::test {

// Members are built in the header's order, env first, because the sender and both products need
// its context.
TwoProductBench::TwoProductBench()
    : sender(RecordingDeviceThreadSender::install(env.context())),
      small(addWiredProduct(
          runTimeProductVariable(ThreadContext::current()),
          {.leds = {.top = 5, .leftBottom = 2, .rightBottom = 2, .left = 3, .right = 3},
           .portPrefix = QStringLiteral("ttyM")})),
      large(addWiredProduct(runTimeProductVariable(ThreadContext::current()),
                            {.leds = {.top = 32,
                                      .leftBottom = 16,
                                      .rightBottom = 15,
                                      .left = 18,
                                      .right = 18,
                                      .exeCenterBottom = 1},
                             .portPrefix = QStringLiteral("ttyM")})) {
    selectCurrent(small);
}

void TwoProductBench::selectCurrent(const std::shared_ptr<ProductModel>& product) {
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        product->getIdentityID();
}

void TwoProductBench::enterLinkage() {
    // The registry's own full list is linked, so small and large both join.
    RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    registry.enterLinkage(registry.sharedAllProductModelList());
}

}  // namespace kelto::test
