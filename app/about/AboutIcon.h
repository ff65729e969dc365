#pragma once

#include <QImage>

// The application icon from the resources, read on the first call and kept;
// every call returns the same picture.
const QImage& AboutIconImage();
