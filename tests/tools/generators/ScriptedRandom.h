#pragma once

#include "tools/generators/RandomSource.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

// Test stand-ins for the two random sources: draws and bytes come from a
// script, and every request is recorded so a test can check what was asked.

struct RangeCall {
  qint64 low;
  qint64 high;
  bool operator==(const RangeCall&) const = default;
};

// Shared by every range the factory makes, so a test sees all draws of a run.
struct RangeScript {
  std::deque<qint64> values;  // given out in order; then values cycle through the range
  std::vector<RangeCall> calls;
  int made = 0;  // ranges made by the factory
};

class ScriptedRange : public RandomSource::Range {
 public:
  explicit ScriptedRange(std::shared_ptr<RangeScript> script) : mScript(std::move(script)) {}
  qint64 Between(qint64 low, qint64 high) override {
    mScript->calls.push_back({low, high});
    const qint64 span = high - low + 1;
    qint64 value = span > 0 ? low + static_cast<qint64>(mScript->calls.size()) % span : low;
    if (!mScript->values.empty()) {
      value = mScript->values.front();
      mScript->values.pop_front();
    }
    EXPECT_TRUE(low <= value && value <= high) << value << " outside " << low << ".." << high;
    return value;
  }

 private:
  std::shared_ptr<RangeScript> mScript;
};

inline RandomSource::RangeFactory ScriptedFactory(const std::shared_ptr<RangeScript>& script) {
  return [script] {
    ++script->made;
    return std::make_unique<ScriptedRange>(script);
  };
}

// Secure bytes from a script: each request takes the next block; once the
// script runs out, blocks are filled with `fill`.
struct ByteScript {
  std::deque<QByteArray> blocks;
  char fill = 0;
  std::vector<qsizetype> requests;
};

inline RandomSource::SecureBytes ScriptedBytes(const std::shared_ptr<ByteScript>& script) {
  return [script](qsizetype count) {
    script->requests.push_back(count);
    QByteArray block(count, script->fill);
    if (!script->blocks.empty()) {
      const QByteArray head = script->blocks.front();
      script->blocks.pop_front();
      for (qsizetype i = 0; i < count && i < head.size(); ++i) block[i] = head[i];
    }
    return block;
  };
}
