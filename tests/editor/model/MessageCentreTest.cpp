/*
 * Tests of messages and of the centre that delivers them, either at once through SendMessage or
 * one per turn through a queue. The Recorder helper keeps what reaches it and can run a callback,
 * so a test can reply, throw or count from inside a delivery. Registrations and the queue are
 * reached through static calls and outlive a single test, so receivers unregister on destruction
 * and tests that queue messages drain them before ending. Message types are made from the
 * addresses of locals, which keeps types that are live together distinct.
 */
#include "editor/model/Exceptions.h"
#include "editor/model/MessageCentre.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace DerizeVizo;

namespace {

// Receivers are registered by address and live on the test's stack. Unregistering in the
// destructor also covers a test left early by a failed ASSERT.
class Recorder : public MessageReceiver {
 public:
  ~Recorder() override { UnregisterReceiver(this); }
  void ReceiveMessage(const MessagePtr& message) override {
    // Stored before the callback runs, so a message whose callback throws still counts as
    // received.
    received.push_back(message);
    if (onReceive) onReceive(message);
  }
  std::vector<MessagePtr> received;
  std::function<void(const MessagePtr&)> onReceive;
};

// Puts kind under key 1, the key that the queue lookups below search by.
MessagePtr Make(const MessageType& type, qint64 kind) {
  auto m = std::make_shared<Message>(type, type);
  m->AddInfo(1, kind);
  return m;
}

// Runs the queue's timer until nothing waits.
void DrainQueue() {
  // The limit of 100 rounds turns a queue that never empties into a failed expectation instead of
  // a hang.
  for (int i = 0; i < 100 && MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0; ++i)
    QCoreApplication::processEvents();
}

}  // namespace

TEST(Message, InfoAndToString) {
  auto m = std::make_shared<Message>(MessageType::Number(7), MessageType::Number(7));
  // Absent keys read as 0, false or an empty string, so callers need not test for a key first.
  EXPECT_EQ(m->Info(1).toLongLong(), 0);
  EXPECT_FALSE(m->Info(2).toBool());
  EXPECT_EQ(m->Info(3).toString(), QString());
  m->AddInfo(1, 2);
  m->AddInfo(2, 10);
  m->AddInfo(qint64(1), 2);  // the same key whatever its integer width
  EXPECT_EQ(m->InfoCount(), 2);
  EXPECT_EQ(m->Info(qint64(2)).toLongLong(), 10);
  EXPECT_EQ(m->ToString(), u"Type: 7\n1: 2\n2: 10\n");
}

TEST(MessageCentre, SendReachesRegisteredReceiversOnce) {
  Recorder r;
  int owner = 0;
  const MessageType type = MessageType::Of(&owner);
  MessageCentre::SendMessage(Make(type, 1));  // nobody registered for it yet
  EXPECT_TRUE(r.received.empty());
  RegisterForMessage(&r, type);
  // Registering the same pair twice must not double the delivery: the count below stays 1.
  RegisterForMessage(&r, type);
  MessageCentre::SendMessage(Make(type, 1));
  EXPECT_EQ(r.received.size(), 1u);
  int other = 0;
  MessageCentre::SendMessage(Make(MessageType::Of(&other), 1));
  EXPECT_EQ(r.received.size(), 1u);
  UnregisterReceiver(&r);
  MessageCentre::SendMessage(Make(type, 1));
  EXPECT_EQ(r.received.size(), 1u);
  UnregisterReceiver(&r);  // not registered: no error
  EXPECT_THROW(MessageCentre::SendMessage(nullptr), NilObjectException);
}

TEST(MessageCentre, RepliesTravelBackInTheSameMessage) {
  Recorder r;
  int popup = 0;
  const MessageType type = MessageType::Of(&popup);
  RegisterForMessage(&r, type);
  // The callback writes into the message the sender still holds, and SendMessage returns only
  // after delivery, so the answer can be read straight away.
  r.onReceive = [](const MessagePtr& m) { m->AddInfo(3, QStringLiteral("options")); };
  auto m = Make(type, 2);
  MessageCentre::SendMessage(m);
  EXPECT_EQ(m->Info(3).toString(), u"options");
}

TEST(MessageCentre, ExceptionEndsDeliveryAndReachesSender) {
  Recorder first, second;
  int owner = 0;
  const MessageType type = MessageType::Of(&owner);
  RegisterForMessage(&first, type);
  RegisterForMessage(&second, type);
  // The first registered receiver is served first, so its exception leaves the second with
  // nothing.
  first.onReceive = [](const MessagePtr&) { throw RuntimeException(QStringLiteral("boom")); };
  EXPECT_THROW(MessageCentre::SendMessage(Make(type, 1)), RuntimeException);
  EXPECT_EQ(second.received.size(), 0u);
}

TEST(MessageCentre, QueueDeliversOnePerTurnInOrder) {
  Recorder r;
  int owner = 0;
  const MessageType type = MessageType::Of(&owner);
  RegisterForMessage(&r, type);
  for (qint64 k = 1; k <= 3; ++k) MessageCentre::QueueMessage(Make(type, k));
  MessageQueue* queue = MessageCentre::Queue();
  ASSERT_NE(queue, nullptr);
  EXPECT_TRUE(queue->IsArmed());
  EXPECT_TRUE(MessageCentre::IsMessageInQueue(type, 1, 2));
  EXPECT_FALSE(MessageCentre::IsMessageInQueue(type, 1, 4));
  // Takes one turn by hand, without the event loop: only kind 1 arrives, and kinds 2 and 3 wait
  // for DrainQueue.
  queue->Action();
  ASSERT_EQ(r.received.size(), 1u);
  EXPECT_EQ(r.received[0]->Info(1).toLongLong(), 1);
  DrainQueue();
  ASSERT_EQ(r.received.size(), 3u);
  EXPECT_EQ(r.received[2]->Info(1).toLongLong(), 3);
  EXPECT_FALSE(queue->IsArmed());
  EXPECT_FALSE(MessageCentre::IsMessageInQueue(type, 1, 2));
}

TEST(MessageCentre, FindReturnsTheOlderOfTwoMatches) {
  int owner = 0;
  const MessageType type = MessageType::Of(&owner);
  Recorder r;
  RegisterForMessage(&r, type);
  auto a = Make(type, 0);
  auto b = Make(type, 0);
  MessageCentre::QueueMessage(a);
  MessageCentre::QueueMessage(b);
  // Both messages hold the same type and kind, so only comparing the pointers tells a from b.
  EXPECT_EQ(MessageCentre::Queue()->FindMessageInQueue(type, 1, 0), a);
  DrainQueue();
}

TEST(MessageCentre, QueuedMessagesGoToReceiversRegisteredAtTheirTurn) {
  int owner = 0;
  const MessageType type = MessageType::Of(&owner);
  Recorder early;
  RegisterForMessage(&early, type);
  MessageCentre::QueueMessage(Make(type, 1));
  // Leaves while the message still waits. Receivers are looked up at delivery, not when queueing,
  // so the later one gets it.
  UnregisterReceiver(&early);
  Recorder late;
  RegisterForMessage(&late, type);
  DrainQueue();
  EXPECT_TRUE(early.received.empty());
  EXPECT_EQ(late.received.size(), 1u);
}

TEST(MessageCentre, ThrowingReceiverDoesNotStallTheQueue) {
  int owner = 0;
  const MessageType type = MessageType::Of(&owner);
  Recorder r;
  RegisterForMessage(&r, type);
  int calls = 0;
  r.onReceive = [&calls](const MessagePtr&) {
    // Only the first call throws, so DrainQueue can deliver the second message without an
    // exception passing through Qt's event loop.
    if (++calls == 1) throw RuntimeException(QStringLiteral("first fails"));
  };
  MessageCentre::QueueMessage(Make(type, 1));
  MessageCentre::QueueMessage(Make(type, 2));
  MessageQueue* queue = MessageCentre::Queue();
  // Called directly so that the exception comes straight to the test.
  EXPECT_THROW(queue->Action(), RuntimeException);
  // The second message still has its turn without another QueueMessage.
  EXPECT_TRUE(queue->IsArmed());
  DrainQueue();
  ASSERT_EQ(r.received.size(), 2u);
  EXPECT_EQ(r.received[1]->Info(1).toLongLong(), 2);
}
