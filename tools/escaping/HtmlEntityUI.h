#pragma once

#include "app/views/TextConverterView.h"

// HTML Entities: encodes the input in one of four styles or decodes its
// character references, on every change; received text that holds a
// reference opens in Decode.
class HtmlEntityUI : public TextConverterView {
  Q_OBJECT

 public:
  explicit HtmlEntityUI(QWidget* parent = nullptr);

  void StyleMenu_SelectionChanged();

 protected:
  void Opening() override;
  QString SampleRequested() override;
  void TextReceived(const QString& text) override;
  void Convert() override;
  void UpdateControls() override;
};
