#include "json/JSONNode.h"

#include "base/LargeBuffers.h"
#include "json/ControlEscapes.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <numeric>
#include <vector>

// Writes a tree back as JSON: values and keys are copied from their source
// bytes, so numbers keep their exact text and escapes stay as written.
//
// Two walks over the tree: the first adds up the exact length of the output,
// the second writes it into one buffer of that size, so the output is never
// copied or grown and each piece is one memcpy.
struct JSONNode::Writer {
  std::string_view indent;
  bool sortKeys;
  bool escapeAllControls;
  char* out = nullptr;
  // breaks[d]: a comma, a line end and indent repeated d times; what goes
  // before a container's child at depth d (the first one without the
  // comma), and from index 1 before its closing bracket. A deque, so that
  // a container holds on to its own while deeper ones are added.
  std::deque<std::string> breaks;

  const std::string& Break(qint64 depth) {
    while (static_cast<qint64>(breaks.size()) <= depth) {
      std::string next = breaks.empty() ? std::string(",\n") : breaks.back();
      if (!breaks.empty()) next.append(indent);
      breaks.push_back(std::move(next));
    }
    return breaks[static_cast<size_t>(depth)];
  }

  qint64 EscapedSize(std::string_view text) const {
    return static_cast<qint64>(ControlEscapes::EscapedSize(text, escapeAllControls));
  }

  void Put(const char* data, size_t size) {
    std::memcpy(out, data, size);
    out += size;
  }
  void Put(char c) { *out++ = c; }
  void Put(std::string_view text) { Put(text.data(), text.size()); }

  void PutEscaped(std::string_view text) {
    if (!ControlEscapes::HasControl(text)) {
      Put(text);
      return;
    }
    out = ControlEscapes::PutEscaped(out, text, escapeAllControls);
  }

  qint64 Size(const JSONNode& node, qint64 depth) {
    switch (node.mKind) {
      case Kinds::Object:
      case Kinds::Array: {
        if (node.mCount == 0) return 2;
        const bool object = node.mKind == Kinds::Object;
        const qint64 count = node.mCount;
        qint64 size = 2 + (count - 1);  // brackets and commas
        if (!indent.empty()) {
          const qint64 unit = static_cast<qint64>(indent.size());
          size += count * (1 + unit * (depth + 1)) + 1 + unit * depth;
        }
        for (quint32 k = 0; k < node.mCount; ++k) {
          if (object) size += 2 + EscapedSize(node.mContainer.mKeys[k]) + (indent.empty() ? 1 : 2);
          size += Size(node.mContainer.mChildren[k], depth + 1);
        }
        return size;
      }
      case Kinds::String:
        return 2 + EscapedSize(node.Raw());
      default:
        return static_cast<qint64>(node.Raw().size());
    }
  }

  void Write(const JSONNode& node, qint64 depth) {
    switch (node.mKind) {
      case Kinds::Object:
      case Kinds::Array:
        WriteContainer(node, depth);
        break;
      case Kinds::String:
        Put('"');
        PutEscaped(node.Raw());
        Put('"');
        break;
      default:
        Put(node.Raw());
    }
  }

  void WriteContainer(const JSONNode& node, qint64 depth) {
    const bool object = node.mKind == Kinds::Object;
    Put(object ? '{' : '[');
    if (node.mCount == 0) {
      Put(object ? '}' : ']');
      return;
    }
    const bool pretty = !indent.empty();
    const std::string_view inner = pretty ? std::string_view(Break(depth + 1)) : std::string_view(",");
    const std::vector<quint32> order = KeyOrder(node, object && sortKeys);
    for (size_t p = 0; p < node.mCount; ++p) {
      const quint32 k = order.empty() ? static_cast<quint32>(p) : order[p];
      if (p > 0)
        Put(inner);
      else if (pretty)
        Put(inner.substr(1));
      if (object) {
        Put('"');
        PutEscaped(node.mContainer.mKeys[k]);
        Put(pretty ? std::string_view("\": ") : std::string_view("\":"));
      }
      Write(node.mContainer.mChildren[k], depth + 1);
    }
    if (pretty) Put(std::string_view(Break(depth)).substr(1));
    Put(object ? '}' : ']');
  }

  // The order in which to write a container's children; empty for source
  // order. Equal keys keep their source order.
  static std::vector<quint32> KeyOrder(const JSONNode& node, bool sort) {
    if (!sort) return {};
    std::vector<quint32> order(node.mCount);
    std::iota(order.begin(), order.end(), 0u);
    const std::string_view* keys = node.mContainer.mKeys;
    std::stable_sort(order.begin(), order.end(), [keys](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    return order;
  }
};

QByteArray JSONNode::ToJSON(std::string_view indent, bool sortKeys, bool escapeAllControls) const {
  Writer writer{indent, sortKeys, escapeAllControls, nullptr, {}};
  const qint64 size = writer.Size(*this, 0);
  QByteArray out = LargeBuffers::UninitializedBytes(static_cast<qsizetype>(size));
  writer.out = out.data();
  writer.Write(*this, 0);
  Q_ASSERT(writer.out == out.data() + size);
  return out;
}
