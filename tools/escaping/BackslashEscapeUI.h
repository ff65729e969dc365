#pragma once

#include "app/views/TextConverterView.h"

class QCheckBox;

// Backslash Escape: escapes or unescapes the input in one of six styles on
// every change; the style is kept in the settings, and received text that
// looks escaped opens in Unescape.
class BackslashEscapeUI : public TextConverterView {
  Q_OBJECT

 public:
  explicit BackslashEscapeUI(QWidget* parent = nullptr);

  QCheckBox* NonAsciiCheck() const { return mNonAsciiCheck; }
  QCheckBox* WrapCheck() const { return mWrapCheck; }

  void StyleMenu_SelectionChanged();
  void NonAsciiCheck_ValueChanged();
  void WrapCheck_ValueChanged();

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;
  void Convert() override;
  void UpdateControls() override;

 private:
  QCheckBox* mNonAsciiCheck;
  QCheckBox* mWrapCheck;
};
