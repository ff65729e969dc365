/*
 * Gives ToolBase the texts that describe the tool, and makes a new QRCodeUI each time a view is
 * asked for.
 */
#include "tools/encoding/QRCodeTool.h"

#include "tools/encoding/QRCodeUI.h"

QRCodeTool::QRCodeTool()
    : ToolBase(QStringLiteral("Barcodes"), QStringLiteral("Encoding"),
               QStringLiteral("Create QR codes and Code 128 barcodes; read them from images or the camera"),
               QStringLiteral("qr code barcode code128 scan camera read generate image png"), QStringLiteral("QR")) {}

ToolView* QRCodeTool::CreateView() { return new QRCodeUI(); }
