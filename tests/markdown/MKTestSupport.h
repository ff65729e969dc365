#pragma once

// Helpers for the Markdown engine's tests: readable text, source lines that
// stay where they are, and documents built by hand.

#include "markdown/model/MKException.h"
#include "markdown/model/MKNodes.h"
#include "markdown/model/MKText.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace DuvavozeZiz::Testing {

// Code-point text as UTF-8, so that failures print readably.
inline std::string U8(std::u32string_view text) { return ToUtf8(text); }

inline std::u32string U32(const char* utf8) { return ToUtf32(QString::fromUtf8(utf8)); }

// Lines numbered and placed the way the block parser makes them: each starts
// one past the previous line's end.
class Source {
 public:
  const TextLine& Add(const char* utf8) {
    const qint64 start = mLines.empty() ? 0 : mLines.back().Finish() + 1;
    mLines.emplace_back(qint64(mLines.size()) + 1, start, U32(utf8));
    return mLines.back();
  }
  const TextLine& operator[](size_t index) const { return mLines[index]; }

 private:
  std::deque<TextLine> mLines;
};

// The characters of a node as text, with "|" for each line ending.
inline std::string Shown(const MKCharacterArray& characters) {
  std::u32string text;
  for (const MKCharacter& c : characters) text.push_back(c.IsLineEnding() ? U'|' : c.Value());
  return U8(text);
}

// The message of the MKException that `action` raises, or "no exception".
template <typename Action>
QString RaisedMessage(Action&& action) {
  try {
    action();
  } catch (const MKException& error) {
    return error.Message();
  }
  return QStringLiteral("no exception");
}

// A document to hang nodes on and the source lines they read.
class DocumentTest : public ::testing::Test {
 protected:
  std::shared_ptr<MKDocument> document = std::make_shared<MKDocument>();
  Source source;
};

template <typename Node, typename... Args>
std::shared_ptr<Node> AddChild(MKBlock* parent, Args&&... args) {
  auto node = std::make_shared<Node>(parent, std::forward<Args>(args)...);
  parent->Children.push_back(node);
  return node;
}

// A plain node of `kind` appended to `parent`.
inline std::shared_ptr<MKBlock> AddBlock(MKBlock* parent, MKBlockTypes kind, qint64 start = 0) {
  auto node = std::make_shared<MKBlock>(kind, parent, start);
  parent->Children.push_back(node);
  return node;
}

}  // namespace DuvavozeZiz::Testing
