/*
 * Checks the value type that carries messages and the ports that move them between threads. A
 * SendPort queues a value from whichever thread calls it, and the callback of the ReceivePort runs
 * when the receiving thread turns its Qt event loop. The tests therefore call processEvents
 * wherever they expect a delivery, and they cover what becomes of messages when the receiving end
 * goes.
 */
#include "core/threads/MessagePort.h"
#include "core/threads/MessageValue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

namespace kelto {
namespace {

struct AreaColours {
    QString productId;
    std::vector<int> colours;
};

TEST(MessageValueTest, ACopyOwnsItsOwnRecord) {
    const MessageValue original = AreaColours{QStringLiteral("3-ttyUSB0-Bar"), {1, 2, 3}};
    const MessageValue copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
    ASSERT_NE(copy.get<AreaColours>(), nullptr);
    // Both the record and the buffer of its vector must have new addresses, otherwise two threads
    // could end up sharing data.
    EXPECT_NE(copy.get<AreaColours>(), original.get<AreaColours>());
    EXPECT_NE(copy.get<AreaColours>()->colours.data(), original.get<AreaColours>()->colours.data());
    EXPECT_EQ(copy.get<AreaColours>()->colours, (std::vector<int>{1, 2, 3}));
}

TEST(MessageValueTest, TheTypeTestsTellRecordsApart) {
    const MessageValue number = 7;
    EXPECT_TRUE(number.is<int>());
    EXPECT_EQ(*number.get<int>(), 7);
    // The type has to match exactly: an int is not converted to long, the caller gets null
    // instead.
    EXPECT_EQ(number.get<long>(), nullptr);
    EXPECT_EQ(number.get<AreaColours>(), nullptr);

    const MessageValue empty;
    EXPECT_FALSE(empty.hasValue());
    EXPECT_EQ(empty.get<int>(), nullptr);
    EXPECT_EQ(empty.type(), typeid(void));
}

TEST(MessagePortTest, MessagesArriveInOrderOnTheReceivingLoopAndAClosedPortDropsThem) {
    std::vector<int> received;
    auto port = std::make_unique<ReceivePort>([&](const MessageValue& message) {
        if (const int* n = message.get<int>()) {
            received.push_back(*n);
        }
    });
    const SendPort sender = port->sendPort();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(sender.send(i));
    }
    EXPECT_TRUE(received.empty());  // delivered by the loop, never inside send
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 100U);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
    }

    // A true result means that the message was queued, not that it will arrive: 100 is accepted
    // here and still never delivered.
    EXPECT_TRUE(sender.send(100));  // queued, then the port closes
    port.reset();
    EXPECT_FALSE(sender.isOpen());
    EXPECT_FALSE(sender.send(101));
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 100U);
    // A default SendPort belongs to no receiver, so it refuses at once.
    EXPECT_FALSE(SendPort().send(1));
}

// A sender posts its wake-up outside the port's lock: the receiving end
// must not go while a wake-up is being posted to it (AddressSanitizer sees
// it when it does).
TEST(MessagePortTest, AReceiverMayGoWhileAnotherThreadSendsToIt) {
    for (int round = 0; round < 100; ++round) {
        std::atomic<int> received = 0;
        auto port = std::make_unique<ReceivePort>([&](const MessageValue&) { ++received; });
        const SendPort sender = port->sendPort();
        std::thread thread([&sender] {
            // Ends when send returns false, which happens once the port is closed.
            while (sender.send(1)) {
                std::this_thread::yield();
            }
        });
        // Every delivery lets the sender post its next wake-up.
        while (received < 20) {
            QCoreApplication::processEvents();
        }
        // Must come before the join: while the port is open the sender keeps looping and the join
        // would not return.
        port.reset();
        thread.join();
        EXPECT_FALSE(sender.isOpen());
    }
}

}  // namespace
}  // namespace kelto
