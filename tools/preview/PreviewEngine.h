#pragma once

// What the web engine expects of the process before its first object. The
// engine comes with the first preview, long after the application object
// exists, and draws its pages without the GPU; it still reads the format of
// the process-wide OpenGL context that Qt shares between its GPU users, and
// warns as it loads when there is none.
namespace PreviewEngine {

// Makes the shared OpenGL context, once, where there is none yet. Call
// before the web engine's libraries are loaded.
void PrepareSharedContext();

// Keeps the engine's report of its graphics set-up (a score of lines of
// information, printed as its first page is made) off the terminal; its
// warnings still show. Call before the engine's first object; once is enough.
void QuietenSetUpReport();

// The engine's sandbox refuses to start for root, and its refusal ends the
// whole process: run as root, with the sandbox not already turned off, the
// engine is told to start without it. Other users keep it. Call before the
// engine's first object.
void LeaveSandboxOutForRoot();

// All of the above, in the order the engine needs them.
void Prepare();

}  // namespace PreviewEngine
