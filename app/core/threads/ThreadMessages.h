#pragma once

#include "core/threads/MessageValue.h"

#include <QString>

namespace kelto {

// What the main thread sends a worker. The name is the key of the worker's
// handler that acts on it ("pause", "kill", "mainSend").
struct ThreadControlMessage {
    QString name;
    bool value = false;  // {"pause", false} resumes, {"pause", true} pauses, {"kill", true} kills
};

struct MainSendMessage {
    QString name;
    MessageValue value;  // any record the worker understands (DeviceLightModel, ...)
};

inline const QString kKillHandlerName = QStringLiteral("kill");
inline const QString kPauseHandlerName = QStringLiteral("pause");
inline const QString kMainSendHandlerName = QStringLiteral("mainSend");

}  // namespace kelto
