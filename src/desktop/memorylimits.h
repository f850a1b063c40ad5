#pragma once

// Under a limit of the address space (ulimit -v, as kiosks and thin clients
// set one), what the program reserves counts, used or not, and Qt may be
// unable to make a thread.
namespace MemoryLimits {

// First in main(), before any thread: one allocation arena for the whole
// program. glibc would reserve 64 MB for each thread that allocates beside
// another, more than the window uses in all.
void keepOneArena();

// Before the application object: Qt newer than 6.4 draws with a thread pool
// of its own beside the global one; the window is small enough to draw on
// its own thread, so it does, unless the user chose.
void drawWithoutGuiPool();

// Once the window is built, before it first paints. Qt 6.4's raster painter
// hands large fills and conversions (a group box's border, the scroll bar)
// to the global thread pool and waits for them, for good where the thread
// could not be made: one thread, on a small stack, made now and kept for
// the run. After the window, whose accessibility bridge makes Qt's D-Bus
// thread, which the program needs more.
void keepOnePoolThread();

} // namespace MemoryLimits
