#pragma once

#include "core/Json.h"
#include "support/TestContext.h"

namespace kelto::test {

// config.json as the user folder holds it now (empty before the first write).
inline Json storedConfig(const TestContext& env) {
    auto parsed = json::parseObject(env.readUserFile(QStringLiteral("config.json")));
    return parsed ? *parsed : Json::object();
}

}  // namespace kelto::test
