#pragma once

// The attributes of one line that survive an undo: its gutter icon. Lines and
// undo steps share these records by reference.

#include <QImage>

#include <memory>

namespace DerizeVizo {

class TextLineAttributes {
 public:
  QImage Icon;  // a null image means no icon
};

using TextLineAttributesPtr = std::shared_ptr<TextLineAttributes>;

}  // namespace DerizeVizo
