#pragma once

class FrameSource;

// The camera's source of frames for a scan. Qt Multimedia takes long to
// load, so the application keeps the camera in a module loaded the first
// time a scan starts (CameraLoaded.cpp), while tests link it in
// (CameraLinked.cpp): which file defines NewFrameSource is chosen at link
// time, by linking encoding_app or encoding_ui.
namespace Camera {

// The module's entry point has this type.
using Maker = FrameSource*();

// A new source of frames from the system's default camera; the caller owns it.
FrameSource* NewFrameSource();

}  // namespace Camera
