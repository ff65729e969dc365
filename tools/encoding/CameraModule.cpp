// The entry point of the module that holds the camera.
#include "tools/encoding/Camera.h"
#include "tools/encoding/CameraFrameSource.h"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT FrameSource* MossglintNewCameraFrameSource() { return new CameraFrameSource(); }

static_assert(std::is_same_v<decltype(MossglintNewCameraFrameSource), Camera::Maker>);
