#pragma once

// A notice from one of an editor's parts (line table, highlighter, suggestion
// popup) to the editor: numbered information entries plus a type and a
// sender. In this system the type and the sender are both the sending
// object, so an editor only receives the notices of its own parts.
//
// Info keys in use (Message::kKind, kValue, kExtra): 1 the kind, 2 the first
// value, 3 a second value or the slot for a reply. Each sender names its kinds
// in an enum class of its own (LineManager::Notice, LineHighlighter::Notice,
// AutocompletePopup::Notice) with accessors for what each kind carries. Info
// of a missing key is an invalid QVariant, which reads as 0, false or "".

#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace DerizeVizo {

// An object's identity, or a number. When made from a shared pointer it keeps
// the object alive as long as the message lives (queued messages too).
class MessageType {
 public:
  MessageType() = default;
  static MessageType Of(const void* object);
  static MessageType Of(std::shared_ptr<const void> object);
  static MessageType Number(qint64 number);

  bool IsObject() const { return mIsObject; }
  const void* Object() const { return mObject; }
  qint64 NumberValue() const { return mNumber; }
  QString ToString() const;

  bool operator==(const MessageType& other) const {
    return mIsObject == other.mIsObject && (mIsObject ? mObject == other.mObject : mNumber == other.mNumber);
  }
  bool operator!=(const MessageType& other) const { return !(*this == other); }

 private:
  bool mIsObject = false;
  const void* mObject = nullptr;
  std::shared_ptr<const void> mKeepAlive;
  qint64 mNumber = 0;
};

class Message {
 public:
  static constexpr qint64 kKind = 1;
  static constexpr qint64 kValue = 2;
  static constexpr qint64 kExtra = 3;

  Message(const MessageType& type, const MessageType& sender) : mType(type), mSender(sender) {}

  // A notice of `kind` (a sender's Notice enum) from `self`, type and sender alike.
  template <typename Kind>
  static std::shared_ptr<Message> Notice(const MessageType& self, Kind kind) {
    auto message = std::make_shared<Message>(self, self);
    message->AddInfo(kKind, static_cast<qint64>(kind));
    return message;
  }
  // The same carrying one value (info 2), its two entries made in one go:
  // notices are sent by the hundred thousand (a highlighter's, for lines).
  template <typename Kind>
  static std::shared_ptr<Message> Notice(const MessageType& self, Kind kind, qint64 value) {
    auto message = std::make_shared<Message>(self, self);
    // (The integer constructor: fromValue takes the general way, which costs more.)
    message->mInfo.emplace_back(QVariant(qlonglong(kKind)), QVariant(static_cast<qlonglong>(kind)));
    message->mInfo.emplace_back(QVariant(qlonglong(kValue)), QVariant(qlonglong(value)));
    return message;
  }
  // The same carrying a second value (info 3).
  template <typename Kind>
  static std::shared_ptr<Message> Notice(const MessageType& self, Kind kind, qint64 value, qint64 extra) {
    auto message = Notice(self, kind, value);
    message->mInfo.emplace_back(QVariant(qlonglong(kExtra)), QVariant(qlonglong(extra)));
    return message;
  }
  template <typename Kind>
  Kind KindAs() const {
    return static_cast<Kind>(Info(kKind).toLongLong());
  }

  void AddInfo(const QVariant& key, const QVariant& value);
  QVariant Info(const QVariant& key) const;
  qint64 InfoCount() const { return static_cast<qint64>(mInfo.size()); }
  const MessageType& MessageTypeValue() const { return mType; }
  const void* Sender() const { return mSender.Object(); }
  // "Type: <type>" then one "key: value" line per entry, each ending in LF.
  QString ToString() const;

  // Kind, value and a second value or reply fit without an allocation (a
  // highlighter sends a message for every run of lines it highlights).
  using InfoList = QVarLengthArray<std::pair<QVariant, QVariant>, 3>;
  const InfoList& Entries() const { return mInfo; }

  // Variant equality as messages use it: integers of any width by value,
  // objects by identity.
  static bool SameValue(const QVariant& a, const QVariant& b);

 private:
  MessageType mType;
  MessageType mSender;
  InfoList mInfo;
};

using MessagePtr = std::shared_ptr<Message>;

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  virtual void ReceiveMessage(const MessagePtr& message) = 0;
};

}  // namespace DerizeVizo
