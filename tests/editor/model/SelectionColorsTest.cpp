#include "editor/model/SelectionColors.h"

#include "editor/model/EditorTheme.h"
#include "tests/support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace DerizeVizo;
namespace SC = SelectionColors;

std::shared_ptr<EditorTheme> BuiltInTheme(const char* name) {
  QFile file(QStringLiteral(MOSSGLINT_RESOURCES "/themes/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return EditorTheme::FromTOML(QString::fromUtf8(file.readAll()));
}

std::vector<Color> Inks(const EditorTheme& theme) {
  std::vector<Color> inks;
  for (const auto& [name, style] : theme.TokenStyles.Entries()) inks.push_back(style->TextColor);
  return inks;
}

// Every token style of both built-in themes, under the highlight of a light
// and of a dark desktop (and of two more desktops' highlights): the
// selection shows against the editor's background, the text colour keeps a
// body text's contrast on it, and every token is drawn in a colour that
// keeps at least 3:1 on it, its own wherever that is enough.
TEST(SelectionColors, EveryTokenOfBothThemesStaysReadableOnTheSelection) {
  struct Desktop {
    const char* name;
    Color highlight;
  };
  const Desktop desktops[] = {
      {"light palette", RGB(0x30, 0x8C, 0xC6)},
      {"dark palette", RGB(10, 95, 200)},
      {"pale cyan highlight", RGB(0x3D, 0xAE, 0xE9)},
      {"deep highlight", RGB(0x1B, 0x1B, 0x5E)},
  };
  for (const char* themeName : {"nova-light.toml", "nova-dark.toml"}) {
    const auto theme = BuiltInTheme(themeName);
    ASSERT_NE(theme, nullptr);
    const std::vector<Color> inks = Inks(*theme);
    ASSERT_GT(inks.size(), 40u);
    for (const Desktop& desktop : desktops) {
      SCOPED_TRACE(std::string(themeName) + ", " + desktop.name);
      const Color fill = SC::Fill(desktop.highlight, theme->BackColor, theme->TextColor, inks);
      EXPECT_GE(SC::Contrast(fill, theme->BackColor), SC::kFillContrast) << ColorText(fill).toStdString();
      EXPECT_GE(SC::Contrast(theme->TextColor, fill), SC::kTextContrast);
      int own = 0;
      for (const auto& [name, style] : theme->TokenStyles.Entries()) {
        const Color drawn = SC::Ink(style->TextColor, fill, theme->TextColor);
        EXPECT_GE(SC::Contrast(drawn, fill), 3.0) << name.toStdString();
        if (drawn == style->TextColor) {
          ++own;
        } else {
          EXPECT_LT(SC::Contrast(style->TextColor, fill), 3.0) << name.toStdString() << " lost its colour";
        }
      }
      // Syntax colours survive the selection: most tokens keep their own.
      EXPECT_GT(own, static_cast<int>(inks.size()) * 3 / 4);
      // JSON's own tokens among them.
      for (const char* name : {"string", "number", "keyword", "comment"}) {
        const Color ink = theme->TokenStyles.Lookup(QString::fromLatin1(name))->TextColor;
        EXPECT_EQ(SC::Ink(ink, fill, theme->TextColor), ink) << name;
      }
    }
  }
}

TEST(SelectionColors, FillAndInkCases) {
  struct Case {
    const char* name;
    Color highlight, background, text;
    std::vector<Color> inks;
    Color fill;
  };
  const Case cases[] = {
      // Already readable: the highlight as it comes.
      {"pale highlight", RGB(0xB3, 0xD7, 0xFF), kWhite, kBlack, {RGB(0xBD, 0x39, 0x1D)}, RGB(0xB3, 0xD7, 0xFF)},
      // A highlight that cannot show against the background: moved towards
      // the text colour until it does.
      {"highlight as background", kWhite, kWhite, kBlack, {}, RGB(0xD7, 0xD7, 0xD7)},
      // Black on a dark blue: blended towards white as far as black needs.
      {"dark highlight, black text", RGB(0, 0, 160), kWhite, kBlack, {}, RGB(0x70, 0x70, 0xCA)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Color fill = SC::Fill(c.highlight, c.background, c.text, c.inks);
    EXPECT_EQ(ColorText(fill), ColorText(c.fill));
    EXPECT_GE(SC::Contrast(fill, c.background), SC::kFillContrast);
    EXPECT_GE(SC::Contrast(c.text, fill), SC::kTextContrast);
  }
  // The fallback of an ink: the text colour, or black or white where even
  // the text colour falls short.
  EXPECT_EQ(SC::Ink(RGB(0, 0xFF, 0), kWhite, kBlack), kBlack);
  EXPECT_EQ(SC::Ink(RGB(0xFF, 0xFF, 0xF0), RGB(0xFF, 0xFF, 0xE0), RGB(0xEE, 0xEE, 0xEE)), kBlack);
  EXPECT_EQ(SC::Ink(RGB(0x10, 0x10, 0x10), RGB(0x20, 0x20, 0x30), RGB(0x30, 0x30, 0x30)), kWhite);
  EXPECT_DOUBLE_EQ(SC::Contrast(kBlack, kWhite), 21.0);
  EXPECT_DOUBLE_EQ(SC::Contrast(RGB(0x30, 0x8C, 0xC6), RGB(0x30, 0x8C, 0xC6)), 1.0);
}

}  // namespace
