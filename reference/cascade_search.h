// The one entry point of the cascade module (liborvane_cascade.so), the only code that links the
// OpenCV libraries. It is loaded on first use (reference_faces.cpp), so that programs which never
// ask for reference faces do not pay for loading OpenCV at start.
#pragma once

extern "C" {

// Receives one face box, top-left origin, in pixels.
typedef void (*OrvaneCascadeBoxSink)(void* context, int x, int y, int width, int height);

// Searches a 24-bit blue-green-red image (rows top first, `stride` bytes apart) with the cascade file
// `cascadePath`, on its grey levels:
// scale factor 1.1, 3 neighbours, smallest face 20 pixels, one thread. Returns 0 after passing every
// box to `sink`, -1 when the cascade cannot be read.
int OrvaneCascadeSearch(const char* cascadePath, const unsigned char* bgr, int width, int height, int stride,
                        OrvaneCascadeBoxSink sink, void* context);

}
