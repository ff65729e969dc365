/*
 * Finds the module's exported maker by name and calls it.
 */
#include "tools/encoding/Camera.h"

#include "platform/LazyModule.h"

FrameSource* Camera::NewFrameSource() {
  return LazyModule::Function<Camera::Maker>(QStringLiteral("mossglint_camera.so"), "MossglintNewCameraFrameSource")();
}
