#pragma once

#include "core/ErrorLogHandler.h"
#include "core/RunTimeProductVariable.h"
#include "core/i18n/AppLocalizations.h"
#include "model/ModeAttribute.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kelto {

// How a scene or a music effect reaches the products: built (or rebuilt in
// place) for the linked group or the current product, then, 5 ms later,
// given to the products and started. With linkage on every member gets its
// own copy, not started, for the time linkage is switched off again.
template <class Effect, class Model>
struct StoredEffectApply {
    using Build = std::shared_ptr<Effect> (*)(ThreadContext&, const QString&,
                                              std::shared_ptr<Effect>, const Model&,
                                              std::shared_ptr<EffectFrameListener>);
    static constexpr int handOverDelayMs = 5;

    ThreadContext& context;
    const QObject* timerContext;
    ModeKey modeKey;
    std::shared_ptr<RunningEffect> ModeAttribute::*slot;
    Build build;
    // Music marks the product at once, a scene only with the hand-over.
    bool isKeyAtOnce;

    void apply(const Model& model, std::shared_ptr<EffectFrameListener> listener) const {
        RunTimeProductVariable& registry = runTimeProductVariable(context);
        const bool wasLinkage = runTimeSelectionState(context).isLinkage;
        ModeAttribute* attribute = nullptr;
        QString target;
        if (wasLinkage) {
            if (LinkageProductModel* group = registry.linkageProductModel()) {
                attribute = &group->modeAttribute;
                target = QString(kLinkageIdentityId);
            }
        } else if (const auto current = registry.getCurrentOneProductModel()) {
            attribute = &current->modeAttribute;
            target = current->getIdentityID();
        }
        // Nobody to show it: an effect built now would run with no one to stop it.
        if (attribute == nullptr) {
            return;
        }
        auto effect = std::dynamic_pointer_cast<Effect>(attribute->*slot);
        attribute->stopEffects();
        if (isKeyAtOnce) {
            attribute->modeKey = modeKey;
        }
        effect = build(context, target, std::move(effect), model, std::move(listener));
        if (!effect) {
            return;
        }
        const StoredEffectApply self = *this;
        context.scheduler().after(
            handOverDelayMs, timerContext,
            [self, effect, target, wasLinkage] { self.handOver(effect, target, wasLinkage); });
    }

    void handOver(const std::shared_ptr<Effect>& effect, const QString& target,
                  bool wasLinkage) const {
        RunTimeProductVariable& registry = runTimeProductVariable(context);
        if (wasLinkage) {
            LinkageProductModel* group = registry.linkageProductModel();
            if (group == nullptr) {
                return;  // the group was dissolved meanwhile
            }
            group->modeAttribute.modeKey = modeKey;
            group->modeAttribute.*slot = effect;
            for (const auto& product : registry.allProductModelList()) {
                auto copy = std::make_shared<Effect>(context);
                copy->copyFrom(*effect);
                copy->bindProductId = product->getIdentityID();
                product->modeAttribute.modeKey = modeKey;
                product->modeAttribute.*slot = std::move(copy);
            }
        } else {
            const auto product = registry.findProductByIdentityID(target);
            if (!product) {
                return;  // unplugged meanwhile
            }
            product->modeAttribute.modeKey = modeKey;
            product->modeAttribute.*slot = effect;
        }
        effect->start();
    }
};

// The built-in records (names translated) followed by the user's; a store
// that cannot be read is logged and adds nothing.
template <class Record, class DefaultStore, class UserStore>
std::vector<Record> loadStoredList(ThreadContext& context, int& builtInCount,
                                   Expected<std::vector<Record>> (DefaultStore::*readDefault)(),
                                   Expected<std::vector<Record>> (UserStore::*readUser)()) {
    std::vector<Record> list;
    const AppLocalizations* localizations = AppLocalizations::of(context);
    Expected<std::vector<Record>> builtIn = (context.service<DefaultStore>().*readDefault)();
    if (builtIn) {
        list = std::move(builtIn).value();
        if (localizations != nullptr) {
            for (Record& record : list) {
                record.name = localizations->tr(record.name);
            }
        }
    } else {
        reportError(builtIn.error().message);
    }
    builtInCount = static_cast<int>(list.size());
    Expected<std::vector<Record>> own = (context.service<UserStore>().*readUser)();
    if (own) {
        for (Record& record : own.value()) {
            list.push_back(std::move(record));
        }
    } else {
        reportError(own.error().message);
    }
    return list;
}

}  // namespace kelto
