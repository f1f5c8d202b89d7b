/*
 * Sends each job to the injected dispatcher when one is set, and to Qt's global thread pool
 * otherwise.
 */
#include "shared/viewmodels/BackgroundRunner.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

BackgroundRunner::BackgroundRunner(Dispatch dispatch)
    : m_dispatch(std::move(dispatch))
{ }

void BackgroundRunner::post(Job job, Priority priority) const
{
    if (m_dispatch) {
        m_dispatch(std::move(job), priority);
        return;
    }
    // userInitiated jobs run at normal thread priority and utility jobs at low priority.
    QThreadPool::globalInstance()->start(QRunnable::create(std::move(job)),
        priority == Priority::userInitiated ? QThread::NormalPriority : QThread::LowPriority);
}
