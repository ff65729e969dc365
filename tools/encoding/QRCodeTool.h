#pragma once

#include "app/ToolBase.h"

// The tool "Barcodes": QR Code and Code 128 pictures made from text, and
// codes read from pictures and the camera. It claims no pasted text.
class QRCodeTool : public ToolBase {
 public:
  QRCodeTool();

  ToolView* CreateView() override;
};
