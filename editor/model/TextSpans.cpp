#include "editor/model/TextSpans.h"

#include "editor/model/Utf32.h"

#include <string_view>

namespace DerizeVizo {

void AppendTo(QString& out, std::span<const Latin1> piece) {
  if (piece.empty()) return;
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(piece.size()));
  // Widened in one vectorised pass: every byte is its own code point.
  char16_t* d = reinterpret_cast<char16_t*>(out.data()) + start;
  const Latin1* s = piece.data();
  for (size_t i = 0; i < piece.size(); ++i) d[i] = s[i];
}

void AppendTo(QString& out, std::span<const char16_t> piece) {
  out.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
}

void AppendTo(QString& out, std::span<const char32_t> piece) {
  Utf32::AppendTo(out, std::u32string_view(piece.data(), piece.size()));
}

void AppendTo(QString& out, const TextSpans& spans) {
  spans.Visit([&](const auto& pieces) {
    AppendTo(out, pieces.first);
    AppendTo(out, pieces.second);
  });
}

}  // namespace DerizeVizo
