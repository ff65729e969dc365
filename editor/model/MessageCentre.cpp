/*
 * Keeps a table from message types to receivers, and a queue that feeds it from the event loop.
 * SendMessage copies the matching receivers under gMutex and calls them after releasing it.
 * QueueMessage makes the queue on first use and appends to it; the timer then leads to Action,
 * which takes one message and passes it to SendMessage. The table, the queued messages and the
 * timer state share gMutex, which must be recursive because IsMessageInQueue holds it while
 * FindMessageInQueue takes it again.
 */
#include "editor/model/MessageCentre.h"

#include "editor/model/Exceptions.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace DerizeVizo {
namespace {

struct TypeEntry {
  MessageType type;
  std::vector<MessageReceiver*> receivers;
};

std::recursive_mutex gMutex;
std::atomic<bool> gTableMade{false};  // set once: nothing to deliver before any receiver registers
std::vector<TypeEntry> gReceiversForType;
MessageQueue* gQueue = nullptr;

TypeEntry* FindType(const MessageType& type) {
  for (auto& e : gReceiversForType)
    if (e.type == type) return &e;
  return nullptr;
}

}  // namespace

void RegisterForMessage(MessageReceiver* receiver, const MessageType& type) {
  std::lock_guard lock(gMutex);
  // Stays true after the last receiver unregisters, so messages are still queued then; SendMessage
  // finds no entry for them and drops them.
  gTableMade = true;
  TypeEntry* entry = FindType(type);
  if (!entry) {
    gReceiversForType.push_back(TypeEntry{type, {}});
    entry = &gReceiversForType.back();
  }
  // A receiver is listed once per type, so registering it twice still gives one call per message.
  if (std::find(entry->receivers.begin(), entry->receivers.end(), receiver) == entry->receivers.end())
    entry->receivers.push_back(receiver);
}

// Takes the receiver out of every type at once and drops the types left empty, so an entry that
// FindType returns to SendMessage has at least one receiver.
void UnregisterReceiver(MessageReceiver* receiver) {
  std::lock_guard lock(gMutex);
  if (!gTableMade) return;
  for (auto& e : gReceiversForType) std::erase(e.receivers, receiver);
  std::erase_if(gReceiversForType, [](const TypeEntry& e) { return e.receivers.empty(); });
}

namespace MessageCentre {

void SendMessage(const MessagePtr& message) {
  if (!gTableMade.load(std::memory_order_acquire)) return;  // no receiver yet, no lock needed
  // A copy of the receivers: registrations during delivery do not change it.
  // Nearly always one or two, so no allocation for the usual case.
  std::array<MessageReceiver*, 4> few;
  std::vector<MessageReceiver*> many;
  MessageReceiver* const* receivers = few.data();
  size_t count = 0;
  {
    std::lock_guard lock(gMutex);
    if (!gTableMade) return;
    // Checked after the table test: a null message throws only once some receiver has registered,
    // and before that the call just returns.
    if (!message) throw NilObjectException(QStringLiteral("SendMessage was given no message."));
    TypeEntry* entry = FindType(message->MessageTypeValue());
    if (!entry) return;
    count = entry->receivers.size();
    // Up to four receivers fit the array on the stack; a fifth switches to the vector, and the
    // loop below reads through whichever one was filled.
    if (count <= few.size()) {
      std::copy(entry->receivers.begin(), entry->receivers.end(), few.begin());
    } else {
      many = entry->receivers;
      receivers = many.data();
    }
  }
  for (size_t i = 0; i < count; ++i) receivers[i]->ReceiveMessage(message);
}

void QueueMessage(const MessagePtr& message) {
  MessageQueue* queue = nullptr;
  {
    std::lock_guard lock(gMutex);
    if (!gTableMade || !message) return;
    if (!gQueue) {
      gQueue = new MessageQueue();
      if (auto* app = QCoreApplication::instance()) {
        // The first call may come from a worker thread. The move makes the timer fire on the
        // application's thread, and it must be done here, by the thread that has just made the
        // queue.
        if (gQueue->thread() != app->thread()) gQueue->moveToThread(app->thread());
      }
    }
    queue = gQueue;
  }
  queue->AddMessage(message);
}

bool IsMessageInQueue(const MessageType& type, const QVariant& infoKey, const QVariant& infoValue) {
  std::lock_guard lock(gMutex);
  if (!gQueue) return false;
  return gQueue->FindMessageInQueue(type, infoKey, infoValue) != nullptr;
}

MessageQueue* Queue() {
  std::lock_guard lock(gMutex);
  return gQueue;
}

}  // namespace MessageCentre

MessageQueue::MessageQueue() = default;

void MessageQueue::AddMessage(const MessagePtr& message) {
  std::lock_guard lock(gMutex);
  Queue.push_back(message);
  // A nonzero id means a firing is already due, and Action re-arms while messages remain, so one
  // timer serves the whole queue.
  if (mTimerId == 0) Arm();
}

MessagePtr MessageQueue::FindMessageInQueue(const MessageType& type, const QVariant& infoKey,
                                            const QVariant& infoValue) const {
  std::lock_guard lock(gMutex);
  for (const MessagePtr& m : Queue)
    if (m->MessageTypeValue() == type && Message::SameValue(m->Info(infoKey), infoValue)) return m;
  return nullptr;
}

bool MessageQueue::IsArmed() const {
  std::lock_guard lock(gMutex);
  return mTimerId != 0;
}

qsizetype MessageQueue::Count() const {
  std::lock_guard lock(gMutex);
  return static_cast<qsizetype>(Queue.size());
}

// Called with gMutex held. mTimerId is 0 when idle, -1 while a start is on its way to the queue's
// thread, and the real id once the timer runs.
void MessageQueue::Arm() {
  // Timers belong to the queue's own (user-interface) thread.
  if (QThread::currentThread() == thread()) {
    mTimerId = startTimer(0);
  } else {
    mTimerId = -1;  // armed; the real timer starts on the queue's thread
    QMetaObject::invokeMethod(
        this,
        [this] {
          std::lock_guard lock(gMutex);
          // Action may have disarmed, or armed again with a real timer, before this runs; the test
          // then keeps a surplus timer from starting.
          if (mTimerId == -1) mTimerId = startTimer(0);
        },
        Qt::QueuedConnection);
  }
}

void MessageQueue::Disarm() {
  // A Qt timer repeats until killed, so this is what makes each one fire once. At -1 there is no
  // timer yet, and the 0 set below cancels the pending start.
  if (mTimerId > 0) killTimer(mTimerId);
  mTimerId = 0;
}

void MessageQueue::timerEvent(QTimerEvent* event) {
  if (event->timerId() != mTimerId) {
    QObject::timerEvent(event);
    return;
  }
  Action();
}

void MessageQueue::Action() {
  MessagePtr next;
  {
    std::lock_guard lock(gMutex);
    Disarm();
    if (Queue.empty()) return;
    next = Queue.front();
    Queue.pop_front();
    // Re-arm before delivering, so a receiver that throws leaves the rest of
    // the queue to the next turn of the event loop.
    if (!Queue.empty()) Arm();
  }
  MessageCentre::SendMessage(next);
}

}  // namespace DerizeVizo
