#include "drawingthreads.h"

#include <QThreadPool>
#include <QtGlobal>

namespace DrawingThreads {

void drawOnTheWindowsThread()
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

} // namespace DrawingThreads
