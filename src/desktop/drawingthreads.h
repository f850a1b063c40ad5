#pragma once

// Qt's raster painter hands large fills, stretched images and conversions
// (a group box's border, the scroll bar) to a pool of threads and waits for
// them; where no thread can be made, as under a memory limit (ulimit -v),
// it waits for good: the window would neither paint nor close. The window is
// small enough to draw on its own thread.
namespace DrawingThreads {

// Before the application object: where Qt keeps a pool of its own for
// drawing (newer than 6.4), it draws without it, unless the user chose.
void drawOnTheWindowsThread();

// Once the window is built, before it first paints, for Qt 6.4, which draws
// with the application's global pool: one thread at most, on a small stack,
// made now and kept for the run, so that no later drawing waits for a thread
// that could not be made. After the window, whose accessibility bridge makes
// Qt's D-Bus thread first, which the program needs more.
void keepOnePoolThread();

} // namespace DrawingThreads
