/*
 * Makes the camera source directly, with no module to load.
 */
#include "tools/encoding/Camera.h"

#include "tools/encoding/CameraFrameSource.h"

FrameSource* Camera::NewFrameSource() { return new CameraFrameSource(); }
