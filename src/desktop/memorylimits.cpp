#include "memorylimits.h"

#include <QThreadPool>
#include <QtGlobal>

#include <cstdlib> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryLimits {

void keepOneArena()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void drawWithoutGuiPool()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GUI_THREADPOOL"))
        qputenv("QT_NO_GUI_THREADPOOL", "1");
}

void keepOnePoolThread()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    // Drawing needs little stack; the platform's default is 8 MB.
    pool->setStackSize(1024 * 1024);
    pool->start([] {});
}

} // namespace MemoryLimits
