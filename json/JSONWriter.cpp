#include "json/JSONNode.h"

#include <algorithm>
#include <numeric>
#include <vector>

// Writes a tree back as JSON: values and keys are copied from their source
// bytes, so numbers keep their exact text and escapes stay as written. The
// output grows in one buffer; nothing is copied twice.
struct JSONNode::Writer {
  QByteArray& out;
  std::string_view indent;
  bool sortKeys;
  bool escapeAllControls;
  std::vector<QByteArray> indentations;  // indentations[d]: indent repeated d times

  const QByteArray& Indentation(qint64 depth) {
    while (static_cast<qint64>(indentations.size()) <= depth) {
      QByteArray next = indentations.empty() ? QByteArray() : indentations.back();
      if (!indentations.empty()) next.append(indent.data(), static_cast<qsizetype>(indent.size()));
      indentations.push_back(next);
    }
    return indentations[static_cast<size_t>(depth)];
  }

  // Appends the text with the control characters that need it escaped: LF,
  // CR and TAB always (only lenient parsing lets them into a string), and
  // with escapeAllControls every other byte below 0x20 too.
  void AppendEscaped(std::string_view text) {
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c >= 0x20) continue;
      const char* escape = nullptr;
      char hex[7];
      if (c == '\n') {
        escape = "\\n";
      } else if (c == '\r') {
        escape = "\\r";
      } else if (c == '\t') {
        escape = "\\t";
      } else if (escapeAllControls) {
        static const char digits[] = "0123456789abcdef";
        hex[0] = '\\', hex[1] = 'u', hex[2] = '0', hex[3] = '0';
        hex[4] = digits[c >> 4], hex[5] = digits[c & 15], hex[6] = 0;
        escape = hex;
      } else {
        continue;
      }
      out.append(text.data() + runStart, static_cast<qsizetype>(i - runStart));
      out.append(escape);
      runStart = i + 1;
    }
    out.append(text.data() + runStart, static_cast<qsizetype>(text.size() - runStart));
  }

  void Write(const JSONNode& node, qint64 depth) {
    switch (node.mKind) {
      case Kinds::Object:
      case Kinds::Array: WriteContainer(node, depth); break;
      case Kinds::String:
        out.append('"');
        AppendEscaped(node.Raw());
        out.append('"');
        break;
      default: {
        const std::string_view raw = node.Raw();
        out.append(raw.data(), static_cast<qsizetype>(raw.size()));
      }
    }
  }

  void WriteContainer(const JSONNode& node, qint64 depth) {
    const bool object = node.mKind == Kinds::Object;
    const char open = object ? '{' : '[';
    const char close = object ? '}' : ']';
    out.append(open);
    if (node.mCount == 0) {
      out.append(close);
      return;
    }
    const bool pretty = !indent.empty();
    const std::vector<quint32> order = KeyOrder(node, object && sortKeys);
    for (size_t p = 0; p < node.mCount; ++p) {
      const quint32 k = order.empty() ? static_cast<quint32>(p) : order[p];
      if (p > 0) out.append(',');
      if (pretty) {
        out.append('\n');
        out.append(Indentation(depth + 1));
      }
      if (object) {
        out.append('"');
        AppendEscaped(node.mContainer.mKeys[k]);
        out.append(pretty ? "\": " : "\":");
      }
      Write(node.mContainer.mChildren[k], depth + 1);
    }
    if (pretty) {
      out.append('\n');
      out.append(Indentation(depth));
    }
    out.append(close);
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
  QByteArray out;
  Writer writer{out, indent, sortKeys, escapeAllControls, {}};
  writer.Write(*this, 0);
  return out;
}
