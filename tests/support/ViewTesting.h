#pragma once

#include "platform/Fonts.h"
#include "app/views/ToolView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QtTest/QTest>

#include <memory>

// Helpers for driving tool views through their real controls in GUI tests.
namespace ViewTesting {

// The colour of a status that reports an error, written out here so that the
// tests pin it rather than read it from the code under test.
inline const QColor kErrorColor(220, 60, 50);

inline QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

inline bool ShowsError(const QLabel* label) { return TextColour(label) == kErrorColor; }

// The view's monospace font ("Menlo") is whatever the machine maps that name
// to; what holds everywhere is that it is the mapped family and measures
// fixed-pitch.
inline ::testing::AssertionResult IsMonospace(const QFont& font) {
  const QString family = QFontInfo(font).family();
  const QString mapped = QFontInfo(Fonts::Named(QStringLiteral("Menlo"))).family();
  if (family != mapped)
    return ::testing::AssertionFailure() << family.toStdString() << " is not " << mapped.toStdString();
  if (!Fonts::MeasuresFixedPitch(QFontMetricsF(font)))
    return ::testing::AssertionFailure() << family.toStdString() << " is not fixed-pitch";
  return ::testing::AssertionSuccess();
}

// Shows the view as the active window, so focus and keys reach its controls.
inline void Show(QWidget& view) {
  view.show();
  QApplication::setActiveWindow(&view);
}

inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Replaces a field's text the way a user does: select all, delete, type.
inline void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

// A fixture holding a tool and the view it creates, shown; `mUI` is the view
// as its own class.
template <typename Tool, typename View>
class ToolViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mView = std::unique_ptr<ToolView>(mTool.CreateView());
    mUI = dynamic_cast<View*>(mView.get());
    ASSERT_NE(mUI, nullptr);
    mUI->show();
  }

  Tool mTool;
  std::unique_ptr<ToolView> mView;
  View* mUI = nullptr;
};

}  // namespace ViewTesting
