#pragma once

// Delivers notices to the receivers registered for a message type: at once on
// the calling thread (SendMessage), or later on the user-interface thread,
// one queued message per turn of the event loop (QueueMessage).
//
// Contract:
// - SendMessage returns when every receiver of the type has handled the
//   message; entries a receiver adds are seen by later receivers and by the
//   sender. An exception from a receiver ends the delivery and reaches the
//   sender. Nothing is delivered before the first registration.
// - QueueMessage drops the message when no receiver has ever registered.
//   A queued message goes to the receivers registered when its turn comes.
// - A receiver that throws during a queued delivery does not stall the queue:
//   the timer is re-armed before the message is delivered.
// - Receivers are held by plain pointer: a receiver unregisters before it dies.
// The receiver table and the queue are guarded by a lock that is never held
// while a receiver runs.

#include "editor/model/Message.h"

#include <QObject>

#include <deque>

namespace DerizeVizo {

void RegisterForMessage(MessageReceiver* receiver, const MessageType& type);
void UnregisterReceiver(MessageReceiver* receiver);

class MessageQueue;

namespace MessageCentre {

void SendMessage(const MessagePtr& message);
void QueueMessage(const MessagePtr& message);
bool IsMessageInQueue(const MessageType& type, const QVariant& infoKey, const QVariant& infoValue);

// The queue's timer, made by the first QueueMessage that is not refused;
// null before.
MessageQueue* Queue();

}  // namespace MessageCentre

// Delivers queued messages on the user-interface thread: one per firing of a
// zero-period one-shot timer, oldest first.
class MessageQueue : public QObject {
 public:
  MessageQueue();

  void AddMessage(const MessagePtr& message);
  MessagePtr FindMessageInQueue(const MessageType& type, const QVariant& infoKey, const QVariant& infoValue) const;
  // The timer's action: delivers the oldest message.
  void Action();
  bool IsArmed() const;
  qsizetype Count() const;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  void Arm();
  void Disarm();

  std::deque<MessagePtr> Queue;
  int mTimerId = 0;
};

}  // namespace DerizeVizo
