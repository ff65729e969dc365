#include "markdown/model/TextLine.h"

namespace DuvavozeZiz {

TextLine::TextLine(qint64 number, qint64 start, std::u32string value) : Number(number), Start(start) {
  SetValue(std::move(value));
}

void TextLine::SetValue(std::u32string value) {
  mContents = std::move(value);
  mIsBlankCached = false;
}

bool TextLine::IsBlank() const {
  if (!mIsBlankCached) {
    mIsBlank = true;
    for (char32_t c : mContents) {
      if (c != U' ' && c != U'\t') {
        mIsBlank = false;
        break;
      }
    }
    mIsBlankCached = true;
  }
  return mIsBlank;
}

}  // namespace DuvavozeZiz
